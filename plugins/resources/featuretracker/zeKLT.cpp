#include "zeKLT.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace
{

// ---- Images --------------------------------------------------------------------------

// A normalised Gaussian of the sigma, radius ceil(3 sigma) (at least 1).
std::vector<float> Gaussian(float sigma)
{
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0f * sigma)));
    std::vector<float> k(2 * radius + 1);
    float sum = 0.0f;
    for (int i = -radius; i <= radius; i++)
    {
        k[i + radius] = std::exp(-0.5f * i * i / (sigma * sigma));
        sum += k[i + radius];
    }
    for (float& v : k)
        v /= sum;
    return k;
}

// Grows v to at least n entries; never shrinks it, so that storage shared by
// steps of several sizes is not cleared again each time it grows back.
void Room(std::vector<float>& v, size_t n)
{
    if (v.size() < n)
        v.resize(n);
}

// Smooths src with a Gaussian of the sigma and keeps every step-th pixel of
// every step-th row (step 1: the whole image). Edges repeat their pixel.
template <typename Pixel>
void SmoothSubsample(const Pixel* src, int ncols, int nrows, float sigma, int step, zeKLTImage& out,
                     std::vector<float>& rows)
{
    const std::vector<float> k = Gaussian(sigma);
    const int radius = static_cast<int>(k.size() / 2);
    const int oc = ncols / step;
    const int orows = nrows / step;
    out.Resize(oc, orows);
    // Horizontal pass at the kept columns, every row: the row with its
    // edges repeated, split into `step` phases (every step-th pixel from
    // pixel 0, from pixel 1, ...), so that each tap reads one phase
    // contiguously; one tap at a time over the whole row, every pixel
    // summing its taps in the same order.
    const size_t padded = static_cast<size_t>(ncols) + 2 * radius;
    const size_t phase = (padded + step - 1) / step;
    Room(rows, static_cast<size_t>(oc) * nrows + phase * step);
    float* ph = rows.data() + static_cast<size_t>(oc) * nrows;
    for (int y = 0; y < nrows; y++)
    {
        const Pixel* line = src + static_cast<size_t>(y) * ncols;
        if (step == 1)
        {
            std::fill(ph, ph + radius, static_cast<float>(line[0]));
            for (int x = 0; x < ncols; x++)
                ph[radius + x] = static_cast<float>(line[x]);
            std::fill(ph + radius + ncols, ph + padded, static_cast<float>(line[ncols - 1]));
        }
        else
            for (int r = 0; r < step; r++)
            {
                float* to = ph + static_cast<size_t>(r) * phase;
                for (int j = r, m = 0; j < static_cast<int>(padded); j += step, m++)
                    to[m] = static_cast<float>(line[std::clamp(j - radius, 0, ncols - 1)]);
            }
        float* o = rows.data() + static_cast<size_t>(y) * oc;
        for (int i = 0; i <= 2 * radius; i++)
        {
            const float w = k[i];
            const float* p = ph + static_cast<size_t>(i % step) * phase + i / step;
            if (i == 0)
                for (int x = 0; x < oc; x++)
                    o[x] = 0.0f + w * p[x];
            else
                for (int x = 0; x < oc; x++)
                    o[x] += w * p[x];
        }
    }
    // Vertical pass at the kept rows.
    for (int yo = 0; yo < orows; yo++)
    {
        const int y = yo * step;
        float* o = out.data.data() + static_cast<size_t>(yo) * oc;
        for (int i = -radius; i <= radius; i++)
        {
            const float w = k[i + radius];
            const float* r =
                rows.data() + static_cast<size_t>(std::clamp(y + i, 0, nrows - 1)) * oc;
            if (i == -radius)
                for (int x = 0; x < oc; x++)
                    o[x] = 0.0f + w * r[x];
            else
                for (int x = 0; x < oc; x++)
                    o[x] += w * r[x];
        }
    }
}

// Central differences; the edge pixels get 0.
void Gradients(const zeKLTImage& img, zeKLTImage& gx, zeKLTImage& gy)
{
    const int w = img.ncols;
    const int h = img.nrows;
    gx.Resize(w, h);
    gy.Resize(w, h);
    const size_t W = static_cast<size_t>(w);
    for (zeKLTImage* g : {&gx, &gy})
    {
        std::fill(g->data.begin(), g->data.begin() + W, 0.0f);
        std::fill(g->data.end() - W, g->data.end(), 0.0f);
    }
    for (int y = 1; y < h - 1; y++)
    {
        const float* p = img.data.data() + y * W;
        float* ox = gx.data.data() + y * W;
        float* oy = gy.data.data() + y * W;
        ox[0] = oy[0] = ox[w - 1] = oy[w - 1] = 0.0f;
        for (int x = 1; x < w - 1; x++)
        {
            ox[x] = 0.5f * (p[x + 1] - p[x - 1]);
            oy[x] = 0.5f * (p[x + W] - p[x - W]);
        }
    }
}

int WindowHalf(int size)
{
    return std::max(1, size / 2);
}

int Subsampling(const zeKLTTrackingContext& tc)
{
    return std::max(2, tc.subsampling);
}

// The levels that fit: a level must hold the window and its borders.
int UsableLevels(const zeKLTTrackingContext& tc, int ncols, int nrows)
{
    const int wanted = std::clamp(tc.nPyramidLevels, 1, 8);
    const int need = 2 * std::max(WindowHalf(tc.window_width), WindowHalf(tc.window_height)) + 3;
    int levels = 1;
    long scale = Subsampling(tc);
    while (levels < wanted && ncols / scale >= need && nrows / scale >= need)
    {
        levels++;
        scale *= Subsampling(tc);
    }
    return levels;
}

void BuildPyramid(const zeKLTTrackingContext& tc, const KLT_PixelType* img, int ncols, int nrows,
                  zeKLTPyramid& pyr, std::vector<float>& scratch)
{
    const int levels = UsableLevels(tc, ncols, nrows);
    const int sub = Subsampling(tc);
    pyr.subsampling = sub;
    pyr.img.resize(levels);
    pyr.gradx.resize(levels);
    pyr.grady.resize(levels);
    SmoothSubsample(img, ncols, nrows, tc.grad_sigma, 1, pyr.img[0], scratch);
    for (int l = 1; l < levels; l++)
    {
        const zeKLTImage& prev = pyr.img[l - 1];
        SmoothSubsample(prev.data.data(), prev.ncols, prev.nrows, tc.pyramid_sigma_fact * sub, sub,
                        pyr.img[l], scratch);
    }
    for (int l = 0; l < levels; l++)
        Gradients(pyr.img[l], pyr.gradx[l], pyr.grady[l]);
}

bool Matches(const zeKLTPyramid& pyr, const zeKLTTrackingContext& tc, int ncols, int nrows)
{
    return pyr.Levels() > 0 && pyr.img[0].ncols == ncols && pyr.img[0].nrows == nrows &&
           pyr.subsampling == Subsampling(tc) && pyr.Levels() == UsableLevels(tc, ncols, nrows);
}

// The windows of a feature in both images with the summed gradients, and
// the first image's gradients alone.
struct Window
{
    std::vector<float> i1, i2, gx, gy, gx1, gy1;
    std::vector<int> col;
    std::vector<float> ax;
};

// Bilinear samples of N images of one size at the (2 hw + 1) x (2 hh + 1)
// pixels around (x, y), row after row, into out[m] for image m; the caller
// keeps the window at least one pixel inside.
template <size_t N>
void SampleWindow(const zeKLTImage* const (&img)[N], float x, float y, int hw, int hh,
                  std::vector<float>* const (&out)[N], Window& w)
{
    const int ncols = img[0]->ncols;
    const int cols = 2 * hw + 1;
    const size_t n = static_cast<size_t>(cols) * (2 * hh + 1);
    for (std::vector<float>* o : out)
        o->resize(n);
    w.col.resize(cols);
    w.ax.resize(cols);
    for (int i = -hw; i <= hw; i++)
    {
        const float xx = x + i;
        w.col[i + hw] = static_cast<int>(xx);
        w.ax[i + hw] = xx - w.col[i + hw];
    }
    size_t k = 0;
    for (int j = -hh; j <= hh; j++)
    {
        const float yy = y + j;
        const int yi = static_cast<int>(yy);
        const float ay = yy - yi;
        const size_t row = static_cast<size_t>(yi) * ncols;
        for (int c = 0; c < cols; c++, k++)
        {
            const float ax = w.ax[c];
            const float w00 = (1 - ax) * (1 - ay), w10 = ax * (1 - ay);
            const float w01 = (1 - ax) * ay, w11 = ax * ay;
            const size_t at = row + w.col[c];
            for (size_t m = 0; m < N; m++)
            {
                const float* p = img[m]->data.data() + at;
                (*out[m])[k] = w00 * p[0] + w10 * p[1] + w01 * p[ncols] + w11 * p[ncols + 1];
            }
        }
    }
}

// The first image's window at level `level`, kept through the iterations.
void ReadFirst(const zeKLTPyramid& p1, int level, float x1, float y1, int hw, int hh, Window& w)
{
    SampleWindow<3>({&p1.img[level], &p1.gradx[level], &p1.grady[level]}, x1, y1, hw, hh,
                    {&w.i1, &w.gx1, &w.gy1}, w);
}

// Gain and bias of the second window brought to the first's.
void EvenLight(Window& w)
{
    const size_t n = w.i1.size();
    double m1 = 0, m2 = 0, s1 = 0, s2 = 0;
    for (size_t q = 0; q < n; q++)
    {
        m1 += w.i1[q];
        m2 += w.i2[q];
    }
    m1 /= n;
    m2 /= n;
    for (size_t q = 0; q < n; q++)
    {
        s1 += (w.i1[q] - m1) * (w.i1[q] - m1);
        s2 += (w.i2[q] - m2) * (w.i2[q] - m2);
    }
    const float gain = s2 > 1e-6 ? static_cast<float>(std::sqrt(s1 / s2)) : 1.0f;
    for (size_t q = 0; q < n; q++)
        w.i2[q] = static_cast<float>((w.i2[q] - m2) * gain + m1);
}

// The second image's window at (x2, y2) and the gradients of both summed;
// the first's window was read by ReadFirst.
void ReadSecond(const zeKLTPyramid& p2, int level, float x2, float y2, int hw, int hh,
                bool evenLight, Window& w)
{
    SampleWindow<3>({&p2.img[level], &p2.gradx[level], &p2.grady[level]}, x2, y2, hw, hh,
                    {&w.i2, &w.gx, &w.gy}, w);
    for (size_t q = 0; q < w.gx.size(); q++)
    {
        w.gx[q] = 0.5f * (w.gx1[q] + w.gx[q]);
        w.gy[q] = 0.5f * (w.gy1[q] + w.gy[q]);
    }
    if (evenLight)
        EvenLight(w);
}

bool Inside(const zeKLTImage& img, float x, float y, int hw, int hh)
{
    return x - hw >= 0.0f && y - hh >= 0.0f && x + hw + 1 < img.ncols - 1 &&
           y + hh + 1 < img.nrows - 1;
}

// One feature from (x, y) in p1 to p2; the loss code or KLT_TRACKED and the
// new position.
int TrackOne(const zeKLTTrackingContext& tc, const zeKLTPyramid& p1, const zeKLTPyramid& p2,
             float x, float y, float& nx, float& ny, Window& w)
{
    const int hw = WindowHalf(tc.window_width);
    const int hh = WindowHalf(tc.window_height);
    const int levels = std::min(p1.Levels(), p2.Levels());
    const float sub = static_cast<float>(p1.subsampling);
    float scale = 1.0f;
    for (int l = 1; l < levels; l++)
        scale *= sub;
    float x2 = x / scale;
    float y2 = y / scale;
    for (int l = levels - 1; l >= 0; l--)
    {
        const float x1 = x / scale;
        const float y1 = y / scale;
        if (!Inside(p1.img[l], x1, y1, hw, hh))
            return KLT_OOB;
        ReadFirst(p1, l, x1, y1, hw, hh, w);
        int it = 0;
        bool converged = false;
        for (; it < std::max(1, tc.max_iterations); it++)
        {
            if (!Inside(p2.img[l], x2, y2, hw, hh))
                return KLT_OOB;
            ReadSecond(p2, l, x2, y2, hw, hh, tc.lighting_insensitive != 0, w);
            double gxx = 0, gxy = 0, gyy = 0, ex = 0, ey = 0;
            for (size_t q = 0; q < w.i1.size(); q++)
            {
                const double d = w.i1[q] - w.i2[q];
                gxx += w.gx[q] * w.gx[q];
                gxy += w.gx[q] * w.gy[q];
                gyy += w.gy[q] * w.gy[q];
                ex += d * w.gx[q];
                ey += d * w.gy[q];
            }
            const double det = gxx * gyy - gxy * gxy;
            if (det < tc.min_determinant || det <= 0.0)
                return KLT_SMALL_DET;
            const float dx = static_cast<float>((gyy * ex - gxy * ey) / det);
            const float dy = static_cast<float>((gxx * ey - gxy * ex) / det);
            x2 += dx;
            y2 += dy;
            if (std::fabs(dx) < tc.min_displacement && std::fabs(dy) < tc.min_displacement)
            {
                converged = true;
                break;
            }
        }
        if (!Inside(p2.img[l], x2, y2, hw, hh))
            return KLT_OOB;
        if (l == 0 && !converged)
            return KLT_MAX_ITERATIONS;
        if (l > 0)
        {
            x2 *= sub;
            y2 *= sub;
            scale /= sub;
        }
    }
    // The border and the final match.
    const zeKLTImage& base = p2.img[0];
    if (x2 < tc.borderx || y2 < tc.bordery || x2 > base.ncols - 1 - tc.borderx ||
        y2 > base.nrows - 1 - tc.bordery)
        return KLT_OOB;
    // Only the images are compared.
    SampleWindow<1>({&p1.img[0]}, x, y, hw, hh, {&w.i1}, w);
    SampleWindow<1>({&p2.img[0]}, x2, y2, hw, hh, {&w.i2}, w);
    if (tc.lighting_insensitive != 0)
        EvenLight(w);
    double residue = 0;
    for (size_t q = 0; q < w.i1.size(); q++)
        residue += std::fabs(w.i1[q] - w.i2[q]);
    residue /= static_cast<double>(w.i1.size());
    if (residue > tc.max_residue)
        return KLT_LARGE_RESIDUE;
    nx = x2;
    ny = y2;
    return KLT_TRACKED;
}

// ---- Selection -----------------------------------------------------------------------

struct Candidate
{
    float value;
    int x, y;
};

// The smaller eigenvalue of the gradient matrix summed over the window
// around every pixel inside [x0, x1] x [y0, y1]; 0 elsewhere.
//
// The window sums are made row by row as differences of running sums along
// the row, then down the columns with one running sum per column that adds
// the row entering the window before taking away the row leaving it. Only
// the rows the column sums still need are kept, in a ring.
void Eigenvalues(const zeKLTImage& gradx, const zeKLTImage& grady, int hw, int hh, int x0, int y0,
                 int x1, int y1, zeKLTScratch& s)
{
    const int w = gradx.ncols;
    const int h = gradx.nrows;
    const size_t W = static_cast<size_t>(w);
    const int ring = 2 * hh + 2;
    // Per ring slot three rows (xx, xy, yy) of window sums, then the running
    // sums along one row.
    Room(s.rows, 3 * W * ring + 3 * (W + 1));
    s.sums.assign(3 * W, 0.0f);
    s.eig.resize(W * h);
    float* run = s.rows.data() + 3 * W * ring;
    float* rxx = run;
    float* rxy = run + (W + 1);
    float* ryy = run + 2 * (W + 1);
    float* axx = s.sums.data();
    float* axy = axx + W;
    float* ayy = axy + W;
    auto slot = [&](int r) { return s.rows.data() + 3 * W * static_cast<size_t>(r % ring); };
    // Row r's window sums into its slot.
    auto rowSums = [&](int r)
    {
        const float* gx = gradx.data.data() + static_cast<size_t>(r) * W;
        const float* gy = grady.data.data() + static_cast<size_t>(r) * W;
        float sxx = 0.0f, sxy = 0.0f, syy = 0.0f;
        rxx[0] = rxy[0] = ryy[0] = 0.0f;
        for (int x = 0; x < w; x++)
        {
            const float a = gx[x] * gx[x];
            const float b = gx[x] * gy[x];
            const float c = gy[x] * gy[x];
            sxx += a;
            sxy += b;
            syy += c;
            rxx[x + 1] = sxx;
            rxy[x + 1] = sxy;
            ryy[x + 1] = syy;
        }
        float* oxx = slot(r);
        float* oxy = oxx + W;
        float* oyy = oxy + W;
        auto edge = [&](int x)
        {
            const int hi = std::min(w, x + hw + 1);
            const int lo = std::max(0, x - hw);
            oxx[x] = rxx[hi] - rxx[lo];
            oxy[x] = rxy[hi] - rxy[lo];
            oyy[x] = ryy[hi] - ryy[lo];
        };
        const int mid0 = std::min(w, hw);
        const int mid1 = std::max(mid0, w - hw - 1);
        for (int x = 0; x < mid0; x++)
            edge(x);
        for (int x = mid0; x < mid1; x++)
        {
            oxx[x] = rxx[x + hw + 1] - rxx[x - hw];
            oxy[x] = rxy[x + hw + 1] - rxy[x - hw];
            oyy[x] = ryy[x + hw + 1] - ryy[x - hw];
        }
        for (int x = mid1; x < w; x++)
            edge(x);
    };
    auto add = [&](int r)
    {
        const float* in = slot(r);
        for (size_t x = 0; x < 3 * W; x++)
            axx[x] += in[x];
    };
    for (int r = 0; r < std::min(h, hh); r++)
    {
        rowSums(r);
        add(r);
    }
    for (int y = 0; y < h; y++)
    {
        if (y + hh < h)
        {
            rowSums(y + hh);
            add(y + hh);
        }
        if (y - hh - 1 >= 0)
        {
            const float* out = slot(y - hh - 1);
            for (size_t x = 0; x < 3 * W; x++)
                axx[x] -= out[x];
        }
        float* e = s.eig.data() + static_cast<size_t>(y) * W;
        if (y < y0 || y > y1 || x0 > x1)
        {
            std::fill(e, e + w, 0.0f);
            continue;
        }
        std::fill(e, e + x0, 0.0f);
        for (int x = x0; x <= x1; x++)
        {
            const float a = axx[x], b = axy[x], c = ayy[x];
            e[x] = 0.5f * (a + c - std::sqrt((a - c) * (a - c) + 4.0f * b * b));
        }
        std::fill(e + x1 + 1, e + w, 0.0f);
    }
}

// Candidates come out strongest first, ties in reading order.
bool Weaker(const Candidate& a, const Candidate& b)
{
    if (a.value != b.value)
        return a.value < b.value;
    return a.y != b.y ? a.y > b.y : a.x > b.x;
}

// Fills the entries of the list that `fill` allows with the strongest
// features, away from the entries that `keep` allows. With `reset`, an entry
// left without a feature becomes (-1, -1), KLT_NOT_FOUND; otherwise it stays.
template <typename Fill, typename Keep>
void Select(zeKLTTrackingContext& tc, const KLT_PixelType* img, int ncols, int nrows,
            zeKLTFeatureList& fl, Fill fill, Keep keep, bool reset)
{
    if (img == nullptr || ncols <= 0 || nrows <= 0)
        return;
    zeKLTScratch& s = tc.scratch;
    const int hw = WindowHalf(tc.window_width);
    const int hh = WindowHalf(tc.window_height);
    const size_t n = static_cast<size_t>(ncols) * nrows;
    const zeKLTImage* gx = &s.gradx;
    const zeKLTImage* gy = &s.grady;
    // The image just tracked to already has its gradients in the kept
    // pyramid.
    const zeKLTPyramid* last = tc.pyramid_last.get();
    if (tc.smoothBeforeSelecting != 0 && last != nullptr && last->Levels() > 0 &&
        last->img[0].ncols == ncols && last->img[0].nrows == nrows && tc.last_image.size() == n &&
        std::equal(img, img + n, tc.last_image.begin()))
    {
        gx = &last->gradx[0];
        gy = &last->grady[0];
    }
    else
    {
        if (tc.smoothBeforeSelecting != 0)
            SmoothSubsample(img, ncols, nrows, tc.grad_sigma, 1, s.smooth, s.rows);
        else
        {
            s.smooth.Resize(ncols, nrows);
            std::copy(img, img + n, s.smooth.data.begin());
        }
        Gradients(s.smooth, s.gradx, s.grady);
    }
    const int x0 = std::max(tc.borderx, hw + 1);
    const int y0 = std::max(tc.bordery, hh + 1);
    const int x1 = ncols - 1 - x0;
    const int y1 = nrows - 1 - y0;
    Eigenvalues(*gx, *gy, hw, hh, x0, y0, x1, y1, s);
    const std::vector<float>& eig = s.eig;
    // Local maxima of at least min_eigenvalue (and above 0), strongest first.
    const int step = std::max(1, tc.nSkippedPixels + 1);
    const float threshold = std::max(0.0f, static_cast<float>(tc.min_eigenvalue));
    // A row's peaks are marked first, in a loop over the row without
    // branches; ties go to the first in reading order.
    std::vector<Candidate> cands;
    std::vector<int>& peak = s.peaks;
    peak.resize(static_cast<size_t>(std::max(0, x1 - x0 + 1)));
    for (int y = y0; y <= y1; y += step)
    {
        const float* e = eig.data() + static_cast<size_t>(y) * ncols + x0;
        const float* up = e - ncols;
        const float* down = e + ncols;
        for (int x = 0; x <= x1 - x0; x++)
        {
            const float v = e[x];
            peak[x] = !(v <= 0.0f) & !(v < threshold) & !(up[x - 1] >= v) & !(up[x] >= v) &
                      !(up[x + 1] >= v) & !(e[x - 1] >= v) & !(e[x + 1] > v) & !(down[x - 1] > v) &
                      !(down[x] > v) & !(down[x + 1] > v);
        }
        for (int x = 0; x <= x1 - x0; x += step)
            if (peak[x])
                cands.push_back({e[x], x0 + x, y});
    }
    // Only as many as the entries to fill (and those too near kept features)
    // are taken out of the heap.
    std::make_heap(cands.begin(), cands.end(), Weaker);
    // Taken places: a disc of radius mindist around every feature.
    const int r = std::max(0, tc.mindist - 1);
    std::vector<unsigned char>& taken = s.taken;
    taken.assign(n, 0);
    auto mark = [&](int cx, int cy)
    {
        for (int y = std::max(0, cy - r); y <= std::min(nrows - 1, cy + r); y++)
            for (int x = std::max(0, cx - r); x <= std::min(ncols - 1, cx + r); x++)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    taken[static_cast<size_t>(y) * ncols + x] = 1;
    };
    for (const zeKLTFeature& f : fl.feature)
        if (keep(f) && f.x >= 0 && f.y >= 0)
            mark(static_cast<int>(f.x + 0.5f), static_cast<int>(f.y + 0.5f));
    auto end = cands.end();
    for (zeKLTFeature& f : fl.feature)
    {
        if (!fill(f))
            continue;
        while (end != cands.begin() &&
               taken[static_cast<size_t>(cands.front().y) * ncols + cands.front().x])
            std::pop_heap(cands.begin(), end--, Weaker);
        if (end == cands.begin())
        {
            if (reset)
                f = {-1.0f, -1.0f, KLT_NOT_FOUND};
            continue;
        }
        const Candidate c = cands.front();
        std::pop_heap(cands.begin(), end--, Weaker);
        f.x = static_cast<float>(c.x);
        f.y = static_cast<float>(c.y);
        f.val = c.value >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(c.value);
        mark(c.x, c.y);
    }
}

} // namespace

// ---- Objects ---------------------------------------------------------------------------

KLT_TrackingContext KLTCreateTrackingContext()
{
    zeKLTTrackingContext* tc = new zeKLTTrackingContext();
    tc->mindist = 10;
    tc->window_width = 7;
    tc->window_height = 7;
    tc->sequentialMode = 0;
    tc->smoothBeforeSelecting = 1;
    tc->min_eigenvalue = 1;
    tc->min_determinant = 0.01f;
    tc->min_displacement = 0.1f;
    tc->max_iterations = 10;
    tc->max_residue = 10.0f;
    tc->grad_sigma = 1.0f;
    tc->pyramid_sigma_fact = 0.9f;
    tc->nSkippedPixels = 0;
    tc->borderx = 0;
    tc->bordery = 0;
    tc->nPyramidLevels = 2;
    tc->subsampling = 4;
    tc->lighting_insensitive = 0;
    return tc;
}

KLT_FeatureList KLTCreateFeatureList(int nFeatures)
{
    if (nFeatures <= 0 || nFeatures > KLT_MAX_FEATURES)
        return nullptr;
    zeKLTFeatureList* fl = new zeKLTFeatureList();
    fl->nFeatures = nFeatures;
    fl->feature.assign(nFeatures, {-1.0f, -1.0f, KLT_NOT_FOUND});
    return fl;
}

KLT_FeatureTable KLTCreateFeatureTable(int nFrames, int nFeatures)
{
    if (nFrames <= 0 || nFeatures <= 0 ||
        static_cast<long>(nFrames) * nFeatures > KLT_MAX_TABLE_ENTRIES)
        return nullptr;
    zeKLTFeatureTable* ft = new zeKLTFeatureTable();
    ft->nFrames = nFrames;
    ft->nFeatures = nFeatures;
    ft->entries.assign(static_cast<size_t>(nFrames) * nFeatures, {-1.0f, -1.0f, KLT_NOT_FOUND});
    return ft;
}

KLT_FeatureHistory KLTCreateFeatureHistory(int nFrames)
{
    if (nFrames <= 0 || nFrames > KLT_MAX_FEATURES)
        return nullptr;
    zeKLTFeatureHistory* fh = new zeKLTFeatureHistory();
    fh->nFrames = nFrames;
    fh->feature.assign(nFrames, {-1.0f, -1.0f, KLT_NOT_FOUND});
    return fh;
}

void KLTFreeTrackingContext(KLT_TrackingContext tc)
{
    delete tc;
}

void KLTFreeFeatureList(KLT_FeatureList fl)
{
    delete fl;
}

void KLTFreeFeatureTable(KLT_FeatureTable ft)
{
    delete ft;
}

void KLTFreeFeatureHistory(KLT_FeatureHistory fh)
{
    delete fh;
}

void KLTPrintTrackingContext(KLT_TrackingContext tc)
{
    if (tc == nullptr)
        return;
    std::fprintf(stderr,
                 "Tracking context:\n"
                 "  mindist = %d\n  window_width = %d\n  window_height = %d\n"
                 "  sequentialMode = %d\n  smoothBeforeSelecting = %d\n"
                 "  min_eigenvalue = %d\n  min_determinant = %f\n  min_displacement = %f\n"
                 "  max_iterations = %d\n  max_residue = %f\n  grad_sigma = %f\n"
                 "  pyramid_sigma_fact = %f\n  nSkippedPixels = %d\n  borderx = %d\n"
                 "  bordery = %d\n  nPyramidLevels = %d\n  subsampling = %d\n"
                 "  lighting_insensitive = %d\n",
                 tc->mindist, tc->window_width, tc->window_height, tc->sequentialMode,
                 tc->smoothBeforeSelecting, tc->min_eigenvalue, tc->min_determinant,
                 tc->min_displacement, tc->max_iterations, tc->max_residue, tc->grad_sigma,
                 tc->pyramid_sigma_fact, tc->nSkippedPixels, tc->borderx, tc->bordery,
                 tc->nPyramidLevels, tc->subsampling, tc->lighting_insensitive);
}

// ---- Operations --------------------------------------------------------------------------

void KLTSelectGoodFeatures(KLT_TrackingContext tc, const KLT_PixelType* img, int ncols, int nrows,
                           KLT_FeatureList fl)
{
    if (tc == nullptr || fl == nullptr)
        return;
    Select(
        *tc, img, ncols, nrows, *fl, [](const zeKLTFeature&) { return true; },
        [](const zeKLTFeature&) { return false; }, true);
}

void KLTReplaceLostFeatures(KLT_TrackingContext tc, const KLT_PixelType* img, int ncols, int nrows,
                            KLT_FeatureList fl)
{
    if (tc == nullptr || fl == nullptr || KLTCountRemainingFeatures(fl) == fl->nFeatures)
        return;
    Select(
        *tc, img, ncols, nrows, *fl, [](const zeKLTFeature& f) { return f.val < 0; },
        [](const zeKLTFeature& f) { return f.val >= 0; }, false);
}

void KLTTrackFeatures(KLT_TrackingContext tc, const KLT_PixelType* img1, const KLT_PixelType* img2,
                      int ncols, int nrows, KLT_FeatureList fl)
{
    if (tc == nullptr || fl == nullptr || img2 == nullptr || ncols <= 0 || nrows <= 0)
        return;
    zeKLTScratch& s = tc->scratch;
    // A pyramid to build into: the one kept before when it is not used as
    // the first image's, else a spare one, so that the levels' storage is
    // reused.
    auto storage = [&]()
    {
        std::unique_ptr<zeKLTPyramid> p = std::move(tc->pyramid_last);
        for (std::unique_ptr<zeKLTPyramid>& spare : s.spare)
            if (p == nullptr)
                p = std::move(spare);
        return p != nullptr ? std::move(p) : std::make_unique<zeKLTPyramid>();
    };
    auto park = [&](std::unique_ptr<zeKLTPyramid> p)
    {
        for (std::unique_ptr<zeKLTPyramid>& spare : s.spare)
            if (spare == nullptr)
            {
                spare = std::move(p);
                return;
            }
    };
    std::unique_ptr<zeKLTPyramid> first;
    if (tc->sequentialMode != 0 && tc->pyramid_last != nullptr &&
        Matches(*tc->pyramid_last, *tc, ncols, nrows))
        first = std::move(tc->pyramid_last);
    else
    {
        if (img1 == nullptr)
            return;
        first = storage();
        BuildPyramid(*tc, img1, ncols, nrows, *first, s.rows);
    }
    std::unique_ptr<zeKLTPyramid> second = storage();
    BuildPyramid(*tc, img2, ncols, nrows, *second, s.rows);

    Window w;
    for (zeKLTFeature& f : fl->feature)
    {
        if (f.val < 0)
            continue;
        float nx = -1.0f, ny = -1.0f;
        const int code = TrackOne(*tc, *first, *second, f.x, f.y, nx, ny, w);
        if (code == KLT_TRACKED)
            f = {nx, ny, KLT_TRACKED};
        else
            f = {-1.0f, -1.0f, code};
    }
    park(std::move(first));
    if (tc->sequentialMode == 0)
        park(std::move(second));
    else
    {
        tc->pyramid_last = std::move(second);
        tc->last_image.assign(img2, img2 + static_cast<size_t>(ncols) * nrows);
    }
}

void KLTStoreFeatureList(KLT_FeatureList fl, KLT_FeatureTable ft, int frame)
{
    if (fl == nullptr || ft == nullptr || frame < 0 || frame >= ft->nFrames)
        return;
    const int n = std::min(fl->nFeatures, ft->nFeatures);
    for (int i = 0; i < n; i++)
        ft->At(i, frame) = fl->feature[i];
}

void KLTChangeTCPyramid(KLT_TrackingContext tc, int search_range)
{
    if (tc == nullptr)
        return;
    const float half = std::min(tc->window_width, tc->window_height) / 2.0f;
    const float ratio = half > 0.0f ? static_cast<float>(search_range) / half : 1e9f;
    if (ratio < 1.0f)
        tc->nPyramidLevels = 1;
    else if (ratio <= 3.0f)
    {
        tc->nPyramidLevels = 2;
        tc->subsampling = 2;
    }
    else if (ratio <= 5.0f)
    {
        tc->nPyramidLevels = 2;
        tc->subsampling = 4;
    }
    else if (ratio <= 9.0f)
    {
        tc->nPyramidLevels = 2;
        tc->subsampling = 8;
    }
    else
    {
        // Levels of 8 until the coarsest window covers the range.
        tc->nPyramidLevels =
            std::min(8, static_cast<int>(std::ceil(std::log(ratio) / std::log(8.0f))) + 1);
        tc->subsampling = 8;
    }
    for (int* side : {&tc->window_width, &tc->window_height})
    {
        if (*side % 2 == 0)
            (*side)++;
        if (*side < 3)
            *side = 3;
    }
}

int KLTCountRemainingFeatures(KLT_FeatureList fl)
{
    if (fl == nullptr)
        return 0;
    int n = 0;
    for (const zeKLTFeature& f : fl->feature)
        n += f.val >= 0 ? 1 : 0;
    return n;
}
