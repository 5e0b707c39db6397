// The feature tracker's tracking layer: selects good features on a grey byte
// image and follows them into the next image with the Kanade-Lucas-Tomasi
// method.
//
// - Good features are the pixels where the smaller eigenvalue of the window's
//   gradient matrix [sum gx*gx, sum gx*gy; sum gx*gy, sum gy*gy] is large: the
//   strongest ones are taken, at least `mindist` pixels apart.
// - Tracking solves, per feature, for the translation that makes the window of
//   the second image match the window of the first, by Newton iterations on a
//   Gaussian pyramid, coarse to fine.
// - A feature's value is its eigenvalue when selected, 0 while it is tracked
//   and a negative loss code once lost (its position is then (-1, -1)).
//
// Storage is bounded: a feature list never grows after it is made, a table is
// one block of frames x features entries, and a context keeps at most three
// pyramids (the last tracked image's in sequential mode, two to build into)
// and one frame's working storage, all rebuilt in place.
//
// Everything runs on the caller's thread; a context is not shared between
// threads.
#pragma once

#include <memory>
#include <vector>

// What a feature's value holds besides an eigenvalue (>= 0).
enum zeKLTCode : int
{
    KLT_TRACKED = 0,
    KLT_NOT_FOUND = -1,
    KLT_SMALL_DET = -2,
    KLT_MAX_ITERATIONS = -3,
    KLT_OOB = -4,
    KLT_LARGE_RESIDUE = -5
};

// A float image, row after row.
struct zeKLTImage
{
    int ncols = 0;
    int nrows = 0;
    std::vector<float> data;

    void Resize(int cols, int rows)
    {
        ncols = cols;
        nrows = rows;
        data.resize(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    }
    float At(int x, int y) const { return data[static_cast<size_t>(y) * ncols + x]; }
};

// The smoothed image and its gradients at each level, level 0 the finest.
struct zeKLTPyramid
{
    int subsampling = 0;
    std::vector<zeKLTImage> img, gradx, grady;
    int Levels() const { return static_cast<int>(img.size()); }
};

// Working storage of a context.
struct zeKLTScratch
{
    std::vector<float> rows;                // convolution rows; window sums of rows
    std::vector<float> sums;                // running column sums
    std::vector<float> eig;                 // the smaller eigenvalue per pixel
    std::vector<unsigned char> taken;       // places too near a feature
    std::vector<int> peaks;                 // local maxima along a row
    zeKLTImage smooth, gradx, grady;        // of an image selected on untracked
    std::unique_ptr<zeKLTPyramid> spare[2]; // pyramids to build into
};

struct zeKLTTrackingContext
{
    int mindist;               // pixels between selected features
    int window_width;          // feature window, pixels (odd)
    int window_height;         //
    int sequentialMode;        // keep the last image's pyramid for the next call
    int smoothBeforeSelecting; // select on the smoothed image
    int min_eigenvalue;        // smallest eigenvalue of a good feature
    float min_determinant;     // below: KLT_SMALL_DET
    float min_displacement;    // iterations stop below this step (pixels)
    int max_iterations;        // per pyramid level; beyond: KLT_MAX_ITERATIONS
    float max_residue;         // mean absolute difference; above: KLT_LARGE_RESIDUE
    float grad_sigma;          // smoothing of the finest level
    float pyramid_sigma_fact;  // smoothing of a coarser level: this x subsampling
    int nSkippedPixels;        // selection looks at every (n + 1)-th pixel
    int borderx;               // selection and tracking keep this far from the edge
    int bordery;               //
    int nPyramidLevels;        // 1 = no pyramid
    int subsampling;           // between pyramid levels: 2, 4, 8, 16 or 32
    int lighting_insensitive;  // windows compared after gain and bias are evened out

    // Sequential mode: the pyramid of the last image tracked to.
    std::unique_ptr<zeKLTPyramid> pyramid_last;
    // The image that pyramid belongs to.
    std::vector<unsigned char> last_image;
    // Scratch storage of selection and tracking, kept between calls so that
    // a frame of a settled size allocates nothing.
    zeKLTScratch scratch;
};

struct zeKLTFeature
{
    float x;
    float y;
    int val;
};

struct zeKLTFeatureList
{
    int nFeatures = 0;
    std::vector<zeKLTFeature> feature;
};

// Entry (feature, frame) at feature * nFrames + frame.
struct zeKLTFeatureTable
{
    int nFrames = 0;
    int nFeatures = 0;
    std::vector<zeKLTFeature> entries;
    zeKLTFeature& At(int feature, int frame)
    {
        return entries[static_cast<size_t>(feature) * nFrames + frame];
    }
};

struct zeKLTFeatureHistory
{
    int nFrames = 0;
    std::vector<zeKLTFeature> feature;
};

typedef zeKLTTrackingContext* KLT_TrackingContext;
typedef zeKLTFeatureList* KLT_FeatureList;
typedef zeKLTFeatureTable* KLT_FeatureTable;
typedef zeKLTFeatureHistory* KLT_FeatureHistory;
typedef unsigned char KLT_PixelType;

// The largest list and table made; larger requests give null.
constexpr int KLT_MAX_FEATURES = 100000;
constexpr long KLT_MAX_TABLE_ENTRIES = 1L << 22;

// A context with the defaults: 7 x 7 window, mindist 10, min_eigenvalue 1,
// 2 levels subsampled by 4, 10 iterations, residue 10, sequential mode off.
KLT_TrackingContext KLTCreateTrackingContext();
// nFeatures entries at (-1, -1), value KLT_NOT_FOUND; null for 0 or fewer, or
// more than KLT_MAX_FEATURES.
KLT_FeatureList KLTCreateFeatureList(int nFeatures);
// Null for 0 or fewer frames or features, or more than KLT_MAX_TABLE_ENTRIES.
KLT_FeatureTable KLTCreateFeatureTable(int nFrames, int nFeatures);
KLT_FeatureHistory KLTCreateFeatureHistory(int nFrames);
void KLTFreeTrackingContext(KLT_TrackingContext tc);
void KLTFreeFeatureList(KLT_FeatureList fl);
void KLTFreeFeatureTable(KLT_FeatureTable ft);
void KLTFreeFeatureHistory(KLT_FeatureHistory fh);
// The context's settings on standard error.
void KLTPrintTrackingContext(KLT_TrackingContext tc);

// Every entry of the list gets a new feature, strongest first; entries left
// over get (-1, -1) and KLT_NOT_FOUND.
void KLTSelectGoodFeatures(KLT_TrackingContext tc, const KLT_PixelType* img, int ncols, int nrows,
                           KLT_FeatureList fl);
// Follows the features of the list (value >= 0) from img1 to img2: value
// KLT_TRACKED, or a loss code and (-1, -1). In sequential mode img1 is used
// only while the context holds no pyramid of the same size and levels.
void KLTTrackFeatures(KLT_TrackingContext tc, const KLT_PixelType* img1, const KLT_PixelType* img2,
                      int ncols, int nrows, KLT_FeatureList fl);
// Entries with a negative value get new features, away from the features
// still held; entries for which none is found stay as they are.
void KLTReplaceLostFeatures(KLT_TrackingContext tc, const KLT_PixelType* img, int ncols, int nrows,
                            KLT_FeatureList fl);
// Copies the list into frame `frame` of the table (as many features as both
// have); nothing for a frame outside the table.
void KLTStoreFeatureList(KLT_FeatureList fl, KLT_FeatureTable ft, int frame);
// Pyramid levels and subsampling for following motions of up to
// search_range pixels with the context's window; even windows become odd,
// windows under 3 become 3.
void KLTChangeTCPyramid(KLT_TrackingContext tc, int search_range);

// Number of features of the list with a value of 0 or more.
int KLTCountRemainingFeatures(KLT_FeatureList fl);
