/*
 * Stores pictures as encoded files in memory and decodes one at a time into the texture that shows
 * it. A zeVideoFrame owns the FreeImage memory stream of one picture. zeVideoBuffer fits a loaded
 * picture to its texture's size and appends or replaces a frame, while zeVideoBufferPath feeds it
 * the pictures of a folder, a limited number per call. zeCircularVideoBuffer fills a fixed ring of
 * frames up front and overwrites the next cell with each sample. Both buffers need their long Init
 * first, because it sets the size and the format and discards earlier frames; GetFrame then
 * decodes a cell and uploads it.
 */
#include "media/zeVideoBuffer.h"

#include <FreeImage.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/zeDirectory.h"
#include "foundation/zeFile.h"
#include "foundation/zeFileManager.h"
#include "media/zeBucketsPool.h"
#include "media/zeGsGraph.h"
#include "media/zeVideoFormat.h"
#include "render/zeTextureImage.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

namespace
{

// Bitmaps travel through the signatures here as void*; this only casts them back, so null stays
// null and callers test for it.
FIBITMAP* B(void* image)
{
    return static_cast<FIBITMAP*>(image);
}

// Format id and save options of a buffer-format text; false when unknown.
bool BufferFormat(const zeText0& format, int& fif, int& options)
{
    const struct
    {
        const char* name;
        int fif;
        int options;
    } formats[] = {
        {"JPG", FIF_JPEG, JPEG_QUALITYNORMAL},
        {"JPGSUPERB", FIF_JPEG, JPEG_QUALITYSUPERB},
        {"JPGGOOD", FIF_JPEG, JPEG_QUALITYGOOD},
        {"JPGAVERAGE", FIF_JPEG, JPEG_QUALITYAVERAGE},
        {"JPGBAD", FIF_JPEG, JPEG_QUALITYBAD},
        {"TGA", FIF_TARGA, 0},
        {"PNG", FIF_PNG, 0},
    };
    for (const auto& f : formats)
        if (format == f.name)
        {
            fif = f.fif;
            options = f.options;
            return true;
        }
    // The outputs are left as they were, so callers preset them to FIF_UNKNOWN and 0.
    return false;
}

// Cuts a requested size or count into [low, high], warning when it had to.
int Bounded(int value, int low, int high, const char* what, const zeText0& owner)
{
    if (value >= low && value <= high)
        return value;
    // The value is known to lie outside here, so one comparison picks the bound: 2 in [4, high]
    // becomes 4.
    const int bounded = value < low ? low : high;
    zeLogWarning(owner + " > " + what + " " + IntToStr(value) + " out of range, using " +
                 IntToStr(bounded));
    return bounded;
}

// The averages of k x k blocks of an RGB region (rows padded to 4 bytes,
// top row first), kept in the same byte and row order.
FIBITMAP* Decimate(const unsigned char* pixels, long pitch, unsigned int x0, unsigned int y0,
                   unsigned int rw, unsigned int rh, unsigned int k)
{
    // The division drops what does not fill a block: a region 1000 wide with k = 3 gives 333
    // columns and leaves the last source column unread. LoadSample takes k from the smaller of the
    // two side ratios, so dw and dh never fall below the texture's size.
    const unsigned int dw = rw / k;
    const unsigned int dh = rh / k;
    FIBITMAP* out = FreeImage_Allocate(static_cast<int>(dw), static_cast<int>(dh), 24);
    if (out == nullptr)
        return nullptr;
    // One output row of running sums, three per pixel. The source is walked row by row, and each
    // pass over a row adds k pixels to every block it crosses.
    std::vector<unsigned int> sums(static_cast<size_t>(dw) * 3);
    const unsigned int area = k * k;
    for (unsigned int dy = 0; dy < dh; dy++)
    {
        std::fill(sums.begin(), sums.end(), 0u);
        for (unsigned int j = 0; j < k; j++)
        {
            // Row j of block row dy: with y0 = 10, k = 2, dy = 3 and j = 1 this is source row 17.
            // Stepping by pitch rather than by width * 3 skips the padding at the end of each row.
            const unsigned char* row =
                pixels + static_cast<long>(y0 + dy * k + j) * pitch + static_cast<long>(x0) * 3;
            for (unsigned int dx = 0; dx < dw; dx++)
            {
                const unsigned char* p = row + static_cast<size_t>(dx) * k * 3;
                unsigned int s0 = 0, s1 = 0, s2 = 0;
                for (unsigned int i = 0; i < k; i++, p += 3)
                {
                    s0 += p[0];
                    s1 += p[1];
                    s2 += p[2];
                }
                sums[dx * 3] += s0;
                sums[dx * 3 + 1] += s1;
                sums[dx * 3 + 2] += s2;
            }
        }
        BYTE* line = FreeImage_GetScanLine(out, static_cast<int>(dy));
        // Adding half the area rounds to the nearest value instead of down: for k = 2 a sum of 43
        // gives (43 + 2) / 4 = 11, where plain division gives 10.
        for (size_t c = 0; c < sums.size(); c++)
            line[c] = static_cast<BYTE>((sums[c] + area / 2) / area);
    }
    return out;
}

// Finishes and deletes every frame of a buffer and empties its list.
void ReleaseFrames(zeVideoFrames& frames)
{
    for (int i = 0; i < static_cast<int>(frames.Count()); i++)
    {
        // A list may hold null cells, so each one is tested before use.
        zeVideoFrame* frame = frames.Get(i);
        if (frame != nullptr)
        {
            frame->Finish();
            delete frame;
        }
    }
    frames.Empty();
}

} // namespace

// ---- zeVideoFrame ------------------------------------------------------------------------------

zeVideoFrame::zeVideoFrame()
    : m_nOptions(0), m_pMemory(nullptr), m_nFormat(FIF_UNKNOWN), m_nDataSize(0)
{
}

zeVideoFrame::~zeVideoFrame()
{
    zeVideoFrame::Finish();
}

// A frame is ready exactly when it holds encoded bytes. The other Init and CopyFrom end here, so
// their early exits with no data answer false.
bool zeVideoFrame::Init()
{
    m_bInitialized = m_nDataSize > 0;
    return m_bInitialized;
}

bool zeVideoFrame::Finish()
{
    // Closing the stream frees the encoded bytes with it, so a pointer obtained from
    // FreeImage_AcquireMemory must not be kept beyond this call. Calling Finish again is harmless
    // because the pointer is cleared.
    if (m_pMemory != nullptr)
        FreeImage_CloseMemory(static_cast<FIMEMORY*>(m_pMemory));
    m_pMemory = nullptr;
    m_nDataSize = 0;
    m_nFormat = FIF_UNKNOWN;
    m_bInitialized = false;
    return true;
}

// Encodes the image into this frame's stream; the image stays the caller's. An open stream is
// written on from its current position, so a frame that already holds a picture must go through
// Finish first, as LoadImage and LoadSample do.
bool zeVideoFrame::Init(zeText0 bufferformat, void* image)
{
    if (m_pMemory == nullptr)
        m_pMemory = FreeImage_OpenMemory(nullptr, 0);
    if (m_pMemory == nullptr)
        return Init();
    int fif = FIF_UNKNOWN;
    int options = 0;
    if (!BufferFormat(bufferformat, fif, options))
    {
        zeLogError(zeText0("zeVideoFrame::Init") + " bufferformat unsupported!!");
        return false;
    }
    m_nFormat = fif;
    m_nOptions = options;
    FIMEMORY* stream = static_cast<FIMEMORY*>(m_pMemory);
    // A null image writes nothing; the size then stays 0 on a fresh stream and the check below
    // reports it.
    if (image != nullptr)
        FreeImage_SaveToMemory(static_cast<FREE_IMAGE_FORMAT>(fif), B(image), stream, options);
    // After the save the stream position is the end of the written data, which equals the encoded
    // size only because the stream started out empty.
    m_nDataSize = static_cast<int>(FreeImage_TellMemory(stream));
    if (m_nDataSize == 0)
    {
        zeLogError(zeText0("zeVideoFrame::Init") +
                   " Couldn't save image to memory, format may be unsupported or image is empty!");
        zeLogError(zeText0("bufferformat:") + bufferformat);
        zeLogError(zeText0("Width:") +
                   IntToStr(image != nullptr ? FreeImage_GetWidth(B(image)) : 0u));
        zeLogError(zeText0("Height:") +
                   IntToStr(image != nullptr ? FreeImage_GetHeight(B(image)) : 0u));
        return false;
    }
    return Init();
}

// Copies the encoded bytes without decoding or encoding again, which is how the ring fills all its
// cells from one blank picture. This frame is emptied first, so the source must be another frame.
bool zeVideoFrame::CopyFrom(const zeVideoFrame& source)
{
    Finish();
    BYTE* data = nullptr;
    DWORD size = 0;
    // The acquired pointer looks into the source's own stream: it is not freed here and holds only
    // while that stream stays open.
    if (source.m_pMemory == nullptr || source.m_nDataSize <= 0 ||
        !FreeImage_AcquireMemory(static_cast<FIMEMORY*>(source.m_pMemory), &data, &size) ||
        data == nullptr)
        return Init();
    const unsigned int count =
        std::min(static_cast<unsigned int>(source.m_nDataSize), static_cast<unsigned int>(size));
    FIMEMORY* stream = FreeImage_OpenMemory(nullptr, 0);
    if (stream == nullptr)
        return Init();
    // The stream is adopted before it is written, so that Finish closes it when the write falls
    // short.
    m_pMemory = stream;
    if (FreeImage_WriteMemory(data, 1, count, stream) != count)
    {
        Finish();
        return false;
    }
    m_nDataSize = static_cast<int>(count);
    m_nFormat = source.m_nFormat;
    m_nOptions = source.m_nOptions;
    return Init();
}

// Returns a new bitmap that the caller must release with FreeImage_Unload, or null when the frame
// is empty or the data cannot be decoded.
void* zeVideoFrame::Decode()
{
    if (m_pMemory == nullptr || m_nDataSize <= 0)
        return nullptr;
    FIMEMORY* stream = static_cast<FIMEMORY*>(m_pMemory);
    // Writing and earlier decoding leave the position behind the data; without the rewind a frame
    // could not be decoded from its start, or decoded twice.
    FreeImage_SeekMemory(stream, 0, SEEK_SET);
    return FreeImage_LoadFromMemory(static_cast<FREE_IMAGE_FORMAT>(m_nFormat), stream, 0);
}

// Copies the encoded file, not pixels, and returns the number of bytes copied. A destination
// smaller than the data receives only its beginning: 400 encoded bytes with a count of 100 give
// 100.
int zeVideoFrame::CopyData(unsigned char* destination, int count)
{
    if (m_pMemory == nullptr || destination == nullptr || count <= 0)
        return 0;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(static_cast<FIMEMORY*>(m_pMemory), &data, &size) ||
        data == nullptr)
        return 0;
    const int n = std::min(count, std::min(m_nDataSize, static_cast<int>(size)));
    std::memcpy(destination, data, static_cast<size_t>(n));
    return n;
}

// Uploads a bitmap that remains the caller's. With rgb24 set, 24-bit pixels are sent as RGB
// whatever FreeImage's own order is, which suits cells holding the sample's bytes unchanged;
// otherwise the blue mask tells whether the bytes lie as BGR or RGB.
bool zeUploadFrameBitmap(zeTexture& texture, void* bitmap, bool rgb24)
{
    FIBITMAP* image = B(bitmap);
    if (image == nullptr)
        return false;
    unsigned int internal = GL_RGB;
    unsigned int format = GL_RGB;
    switch (FreeImage_GetBPP(image))
    {
        case 8:
            format = GL_LUMINANCE;
            break;
        case 24:
            format = !rgb24 && FreeImage_GetBlueMask(image) == 0xFF ? GL_BGR : GL_RGB;
            break;
        case 32:
            internal = GL_RGBA;
            format = FreeImage_GetBlueMask(image) == 0xFF ? GL_BGRA : GL_RGBA;
            break;
        default:
            // Other depths are refused before the texture is touched, so it keeps its present
            // picture.
            return false;
    }
    texture.SetInternalFormat(internal);
    // The picture's own rows (4-byte aligned, as FreeImage keeps them) at its
    // own size: the texture takes what it has room for.
    return texture.SetBuffer(FreeImage_GetWidth(image), FreeImage_GetHeight(image),
                             FreeImage_GetBits(image), format, GL_UNSIGNED_BYTE);
}

// ---- zeVideoBuffer -----------------------------------------------------------------------------

zeVideoBuffer::zeVideoBuffer()
    : m_pResourceManager(nullptr), m_XSource(0), m_YSource(0), m_SourceWidth(0), m_SourceHeight(0)
{
    m_Type = ZE_TEXTURE_VIDEOBUFFER;
    m_Frames.Init(0, nullptr);
}

zeVideoBuffer::~zeVideoBuffer()
{
    zeVideoBuffer::Finish();
}

// The buffer counts as ready once it has a manager. Finish clears the manager, so this answers
// false until the long Init runs again.
bool zeVideoBuffer::Init()
{
    return m_pResourceManager != nullptr;
}

bool zeVideoBuffer::Finish()
{
    ReleaseFrames(m_Frames);
    m_pResourceManager = nullptr;
    return true;
}

bool zeVideoBuffer::Init(zeText0 videobufferpath, zeText0 bufferformat, zeResourceManager* manager,
                         unsigned int width, unsigned int height, unsigned int xsource,
                         unsigned int ysource, unsigned int sourcewidth, unsigned int sourceheight,
                         int interpolation, int interpolationjump, int interpolationtime)
{
    const zeText0 owner = zeText0("zeVideoBuffer::Init ") + GetName();
    m_pResourceManager = manager;
    m_VideoBufferPath = videobufferpath;
    m_BufferFormat = bufferformat;
    m_XSource = xsource;
    m_YSource = ysource;
    m_SourceWidth = sourcewidth;
    m_SourceHeight = sourceheight;
    // The cap at 2^30 comes before the cast: 3000000000 would otherwise become a negative int and
    // be cut to the low bound 4 instead of the high one.
    const int w = Bounded(static_cast<int>(std::min(width, 1u << 30)), 4, ZE_VIDEOBUFFER_MAX_SIDE,
                          "width", owner);
    const int h = Bounded(static_cast<int>(std::min(height, 1u << 30)), 4, ZE_VIDEOBUFFER_MAX_SIDE,
                          "height", owner);
    BuildEmpty(static_cast<unsigned int>(w), static_cast<unsigned int>(h));
    SetInterpolation(static_cast<unsigned int>(interpolationjump),
                     static_cast<unsigned int>(interpolationtime));
    ActivateInterpolation(static_cast<unsigned int>(interpolation));
    // Frames of an earlier Init are dropped, since they were encoded for the former size and
    // format. The buffer starts without frames and LoadImage adds them.
    for (int i = 0; i < static_cast<int>(m_Frames.Count()); i++)
        delete m_Frames.Get(i);
    m_Frames.Empty();
    return Init();
}

// Converts, crops and scales the picture to the texture's size, then encodes it into a cell. Index
// -1 or the current count appends, an existing index replaces that cell, and any other index
// stores nothing and returns false. The picture passed in is never released here.
bool zeVideoBuffer::LoadImage(void* image, int index)
{
    FIBITMAP* source = B(image);
    if (source == nullptr)
        return false;
    const unsigned int W = GetWidth();
    const unsigned int H = GetHeight();
    // The current stage of the picture: either the caller's source or a bitmap made here. Each
    // step that replaces it first unloads the old one unless that is the source, so nothing leaks
    // and the caller's picture survives.
    FIBITMAP* working = source;
    // Pictures the frames cannot keep as they are (palettes, 16 or 48 bits,
    // alpha in a JPEG) are stored as 24-bit pictures.
    int fif = FIF_UNKNOWN;
    int options = 0;
    BufferFormat(m_BufferFormat, fif, options);
    const unsigned int bpp = FreeImage_GetBPP(source);
    const bool grey = bpp == 8 && FreeImage_GetColorType(source) == FIC_MINISBLACK;
    if (!(grey || bpp == 24 || (bpp == 32 && fif != FIF_JPEG)))
    {
        // When the conversion fails, the source itself goes on to the next steps.
        FIBITMAP* converted = FreeImage_ConvertTo24Bits(source);
        if (converted != nullptr)
            working = converted;
    }
    const unsigned int w = FreeImage_GetWidth(working);
    const unsigned int h = FreeImage_GetHeight(working);
    // Crop to the source rectangle unless the picture already has the
    // texture's size (both sides compared).
    if (w != W || h != H)
    {
        // The rectangle is clipped to the picture: a smaller picture gives
        // what it has; a corner outside it gives no picture.
        const unsigned long long right = std::min<unsigned long long>(
            static_cast<unsigned long long>(m_XSource) + m_SourceWidth, w);
        // The sum is taken in 64 bits so that a corner plus a huge height cannot wrap round to a
        // small number. A corner at 400 with a height of 200 in a picture of 480 rows ends at 480,
        // which leaves a crop of 80 rows.
        const unsigned long long bottom = std::min<unsigned long long>(
            static_cast<unsigned long long>(m_YSource) + m_SourceHeight, h);
        // FreeImage_Copy takes left, top, right and bottom, with the last two exclusive and the
        // top counted from the picture's upper edge.
        FIBITMAP* crop =
            m_XSource < w && m_YSource < h
                ? FreeImage_Copy(working, static_cast<int>(m_XSource), static_cast<int>(m_YSource),
                                 static_cast<int>(right), static_cast<int>(bottom))
                : nullptr;
        if (working != source)
            FreeImage_Unload(working);
        working = crop;
    }
    // Scaled whenever the picture is not of the texture's size (both sides
    // compared): a rotated or clipped crop too.
    if (working != nullptr &&
        (FreeImage_GetWidth(working) != W || FreeImage_GetHeight(working) != H))
    {
        FIBITMAP* scaled =
            FreeImage_Rescale(working, static_cast<int>(W), static_cast<int>(H), FILTER_BICUBIC);
        // If scaling fails, the picture is kept at the size it has.
        if (scaled != nullptr)
        {
            if (working != source)
                FreeImage_Unload(working);
            working = scaled;
        }
    }
    bool stored = false;
    const int count = static_cast<int>(m_Frames.Count());
    if (index == -1 || index == count)
    {
        zeVideoFrame* frame = new zeVideoFrame();
        frame->Init(m_BufferFormat, working);
        m_Frames.Add(frame);
        stored = true;
    }
    else if (index >= 0 && index < count)
    {
        zeVideoFrame* frame = m_Frames.Get(index);
        if (frame == nullptr)
        {
            frame = new zeVideoFrame();
            m_Frames.Set(index, frame);
        }
        // Init appends to an open stream, so the old picture must be released before the new one
        // is encoded.
        frame->Finish();
        frame->Init(m_BufferFormat, working);
        stored = true;
    }
    if (working != nullptr && working != source)
        FreeImage_Unload(working);
    SetFrameCount(m_Frames.Count());
    SetFramesPerSecond(25.0f);
    return stored;
}

void zeVideoBuffer::GetFrame(unsigned int frame)
{
    // A frame number outside the list leaves the texture showing what it had.
    if (frame >= m_Frames.Count())
        return;
    zeVideoFrame* cell = m_Frames.Get(static_cast<int>(frame));
    if (cell == nullptr)
        return;
    FIBITMAP* image = B(cell->Decode());
    if (image == nullptr)
    {
        zeLogError(zeText0("zeVideoBuffer::GetFrame") +
                   "Couldn't load image from memory, texture name: " + GetName());
        return;
    }
    // FreeImage keeps rows bottom-up: the flip puts the picture's top row
    // first, as every picture texture has it.
    FreeImage_FlipVertical(image);
    zeUploadFrameBitmap(*this, image, false);
    FreeImage_Unload(image);
    // Reached only after a successful decode, so a failed one leaves the previous frame number in
    // place.
    m_ActualFrame = frame;
}

// ---- zeVideoBufferPath -------------------------------------------------------------------------

zeVideoBufferPath::zeVideoBufferPath()
    : m_pResourceManager(nullptr), m_pDirectory(nullptr), m_ImagesProcessed(0), m_TotalFiles(0),
      m_bLoadCompleted(0), m_ActualImage(0)
{
    m_VideoBuffers.Init(0, nullptr);
}

zeVideoBufferPath::~zeVideoBufferPath()
{
    zeVideoBufferPath::Finish();
}

bool zeVideoBufferPath::Init()
{
    m_bInitialized = true;
    return true;
}

// Only the list is emptied; the buffers in it are not deleted here.
bool zeVideoBufferPath::Finish()
{
    m_VideoBuffers.Empty();
    return true;
}

bool zeVideoBufferPath::Init(zeResourceManager* manager, zeText0 path)
{
    m_pResourceManager = manager;
    if (manager == nullptr)
        return false;
    m_Path = path;
    const zeText0 data =
        manager->GetDataMan() != nullptr ? manager->GetDataMan()->GetDataPath() : zeText0();
    m_CompletePath = data + "/" + path;
    m_pDirectory = nullptr;
    zeText0 folder;
    zeText0 why;
    // Only a folder accepted by CheckedPath is looked up. After a refusal, or without a file
    // manager, m_pDirectory stays null: Init still returns true, and UpdateImages answers false.
    if (!zeFileManager::CheckedPath(data, path, folder, why, zeFileManager::KIND_FOLDER,
                                    zeFileManager::ROOT_DROPPED))
        zeLogError(zeText0("zeVideoBufferPath::Init > folder refused, ") + why + ": " + path);
    else
    {
        m_CompletePath = folder;
        if (manager->GetFileMan() != nullptr)
            m_pDirectory = manager->GetFileMan()->GetDirectory(folder);
    }
    if (m_pDirectory != nullptr)
        m_TotalFiles = static_cast<int>(m_pDirectory->GetFiles()->Count());
    return Init();
}

// Loads the folder in portions, so that one call need not decode every picture. With 5 entries and
// maxfiles 2, three calls visit 2, 2 and 1 entries, and the fourth finds nothing left and sets
// m_bLoadCompleted.
bool zeVideoBufferPath::UpdateImages(int maxfiles)
{
    if (m_pDirectory == nullptr)
        return false;
    // Counted anew on each call, so the end test follows the directory's present list.
    m_TotalFiles = static_cast<int>(m_pDirectory->GetFiles()->Count());
    if (m_ActualImage >= m_TotalFiles)
    {
        m_bLoadCompleted = 1;
        return true;
    }
    // Resumes at the first entry not yet visited; FindNext carries on from there.
    zeFile* file =
        m_ActualImage == 0 ? m_pDirectory->FindFirst() : m_pDirectory->Find(m_ActualImage);
    int visited = 0;
    while (file != nullptr)
    {
        if (file->GetType() == ZE_FILE_LOCAL && file->Exists() != 0)
        {
            FIBITMAP* picture =
                zeTexLoadFolderPicture(file->GetCompletePath(), "zeVideoBufferPath::UpdateImages");
            if (picture != nullptr)
            {
                // Appended in the order the pictures load: a skipped entry
                // leaves no gap.
                for (int b = 0; b < static_cast<int>(m_VideoBuffers.Count()); b++)
                    if (m_VideoBuffers.Get(b) != nullptr)
                        m_VideoBuffers.Get(b)->LoadImage(picture, -1);
                // Each buffer has encoded its own copy by now, so the decoded picture can go.
                FreeImage_Unload(picture);
                m_ImagesProcessed++;
            }
        }
        // Counts every visited entry, also those skipped or unreadable, because it is the index to
        // resume at; m_ImagesProcessed counts only pictures that loaded.
        m_ActualImage++;
        visited++;
        // The test is for equality after the first visit, so a maxfiles of 0 or below never stops
        // the loop and the whole folder is read in one call.
        if (visited == maxfiles)
            break;
        file = m_pDirectory->FindNext();
    }
    return true;
}

// ---- zeCircularVideoBuffer ---------------------------------------------------------------------

zeCircularVideoBuffer::zeCircularVideoBuffer()
    : m_RecordPosition(0), m_NewestFrame(0), m_pResourceManager(nullptr), m_XSource(0),
      m_YSource(0), m_SourceWidth(0), m_SourceHeight(0)
{
    m_Type = ZE_TEXTURE_VIDEOBUFFER;
    m_Frames.Init(0, nullptr);
}

zeCircularVideoBuffer::~zeCircularVideoBuffer()
{
    zeCircularVideoBuffer::Finish();
}

bool zeCircularVideoBuffer::Init()
{
    return m_pResourceManager != nullptr;
}

bool zeCircularVideoBuffer::Finish()
{
    ReleaseFrames(m_Frames);
    m_pResourceManager = nullptr;
    return true;
}

bool zeCircularVideoBuffer::Init(zeText0 videoinput, zeText0 bufferformat,
                                 zeResourceManager* manager, int frames, int width, int height,
                                 int xsource, int ysource, int sourcewidth, int sourceheight)
{
    const zeText0 owner = zeText0("zeCircularVideoBuffer::Init ") + GetName();
    m_pResourceManager = manager;
    m_VideoInput = videoinput;
    m_BufferFormat = bufferformat;
    m_XSource = xsource;
    m_YSource = ysource;
    m_SourceWidth = sourcewidth;
    m_SourceHeight = sourceheight;
    // Sizes and the ring's length are bounded before anything is allocated.
    width = Bounded(width, 4, ZE_VIDEOBUFFER_MAX_SIDE, "width", owner);
    height = Bounded(height, 4, ZE_VIDEOBUFFER_MAX_SIDE, "height", owner);
    // A length of 0 is allowed: LoadSample then stores nothing and GetFrame returns at once.
    frames = Bounded(frames, 0, ZE_VIDEOBUFFER_MAX_FRAMES, "frames", owner);
    BuildEmpty(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    for (int i = 0; i < static_cast<int>(m_Frames.Count()); i++)
        delete m_Frames.Get(i);
    m_Frames.Empty();
    // LoadSample advances before it writes, so in a ring of 3 the first samples land in cells 1, 2
    // and 0.
    m_RecordPosition = 0;
    m_NewestFrame = 0;
    // One encoding of the blank picture (one error for a format that cannot
    // be written), copied into every cell.
    zeVideoFrame blank;
    if (frames > 0)
    {
        FIBITMAP* picture = FreeImage_Allocate(width, height, 24);
        blank.Init(bufferformat, picture);
        if (picture != nullptr)
            FreeImage_Unload(picture);
    }
    // Every cell gets its frame object now; recording later only swaps the encoded contents and
    // the list never grows.
    for (int i = 0; i < frames; i++)
    {
        zeVideoFrame* frame = new zeVideoFrame();
        frame->CopyFrom(blank);
        m_Frames.Add(frame);
    }
    SetFrameCount(m_Frames.Count());
    zeLogMessage(zeText0("zeCircularVideoBuffer::Init > m_nFrames: ") + IntToStr(m_FrameCount));
    return Init();
}

// Sets the position and runs the clock; a position outside the ring is ignored. The position names
// the cell before the next one written: 4 in a ring of 10 sends the next sample to cell 5.
void zeCircularVideoBuffer::StartRecording(long position)
{
    if (position >= 0 && position < static_cast<long>(m_Frames.Count()))
        m_RecordPosition = static_cast<int>(position);
    // A clock already started is continued, which keeps its elapsed time. LoadSample does not
    // consult this clock and stores a sample whatever its state.
    if (!m_RecordTimer.Started())
        m_RecordTimer.Start();
    else
        m_RecordTimer.Continue();
}

void zeCircularVideoBuffer::PauseRecording()
{
    m_RecordTimer.Pause();
}

void zeCircularVideoBuffer::ContinueRecording()
{
    m_RecordTimer.Continue();
}

// Moves only the write position. m_NewestFrame stays, so GetFrame counts back from the same cell
// until the next sample arrives.
void zeCircularVideoBuffer::JumpRecording(long position)
{
    if (position >= 0 && position < static_cast<long>(m_Frames.Count()))
        m_RecordPosition = static_cast<int>(position);
}

void zeCircularVideoBuffer::StopRecording()
{
    m_RecordTimer.Stop();
}

// Takes a region of the sample, brings it to the texture's size, encodes it and puts it into the
// next ring cell. Returns true when a cell was assigned; the sample and its bucket stay the
// caller's.
bool zeCircularVideoBuffer::LoadSample(zeVideoSample* sample)
{
    if (sample == nullptr || sample->m_pSampleBuffer == nullptr)
        return false;
    zeBucket* bucket = static_cast<zeBucket*>(sample->m_pSampleBuffer);
    unsigned char* pixels = bucket->GetBuffer();
    const int w = sample->m_VideoFormat.m_Width;
    const int h = sample->m_VideoFormat.m_Height;
    // RGB rows padded to 4 bytes, as the media graph delivers them; a bucket
    // shorter than its rectangle is not read.
    const long pitch = zeGsGraph::RowBytes(w);
    if (pixels == nullptr || w <= 0 || h <= 0 || bucket->GetSize() < pitch * h)
        return false;
    const unsigned int W = GetWidth();
    const unsigned int H = GetHeight();
    const unsigned int uw = static_cast<unsigned int>(w);
    const unsigned int uh = static_cast<unsigned int>(h);
    const unsigned int xs = static_cast<unsigned int>(m_XSource);
    const unsigned int ys = static_cast<unsigned int>(m_YSource);
    // A sample that already has the texture's size is taken whole, whatever the source rectangle
    // says. Otherwise the rectangle is cut out, provided its corner lies inside the sample.
    const bool sameAsTexture = W == uw && H == uh;
    const bool crop = !sameAsTexture && xs < uw && ys < uh;
    bool rescale = !(sameAsTexture || (W == static_cast<unsigned int>(m_SourceWidth) &&
                                       H == static_cast<unsigned int>(m_SourceHeight)));
    // The region taken, in the sample's rows (top first).
    unsigned int rx = 0, ry = 0, rw = uw, rh = uh;
    if (crop)
    {
        rx = xs;
        ry = ys;
        // Clipped at the sample's edge, with the sum in 64 bits so it cannot wrap: a corner at 600
        // with a width of 200 in a sample 640 wide gives 640 - 600 = 40. A negative source width
        // counts as 0.
        rw = static_cast<unsigned int>(std::min<unsigned long long>(
                 static_cast<unsigned long long>(xs) +
                     static_cast<unsigned int>(std::max(m_SourceWidth, 0)),
                 uw)) -
             xs;
        rh = static_cast<unsigned int>(std::min<unsigned long long>(
                 static_cast<unsigned long long>(ys) +
                     static_cast<unsigned int>(std::max(m_SourceHeight, 0)),
                 uh)) -
             ys;
        // The size after clipping decides, because a rectangle meant to match the texture may have
        // lost part of itself at the edge.
        rescale = rw != W || rh != H;
    }
    FIBITMAP* wrapped = nullptr;
    FIBITMAP* working = nullptr;
    // The smaller ratio keeps both sides at or above the target: 1920 x 1080 to 320 x 240 has
    // ratios 6 and 4, so k = 4 gives 480 x 270 for the filter to finish. Without rescaling k is 0
    // and the other path is taken.
    const unsigned int k = rescale && W > 0 && H > 0 ? std::min(rw / W, rh / H) : 0;
    if (k >= 2)
    {
        // A large reduction: whole k x k blocks are averaged straight from
        // the bucket first, the bicubic filter scales what is left.
        wrapped = Decimate(pixels, pitch, rx, ry, rw, rh, k);
        working = wrapped;
        // When the region is an exact multiple, as 1280 x 960 is for 320 x 240, the averages
        // already have the final size and the bicubic pass is skipped.
        rescale = working != nullptr &&
                  (FreeImage_GetWidth(working) != W || FreeImage_GetHeight(working) != H);
    }
    else
    {
        wrapped = FreeImage_ConvertFromRawBits(pixels, w, h, static_cast<int>(pitch), 24, 0xFF0000,
                                               0x00FF00, 0x0000FF, FALSE);
        working = wrapped;
        // In a sample of 480 rows, a rectangle at row 100 with 200 rows is copied from 480 - 100 -
        // 200 = 180 to 480 - 100 = 380.
        if (wrapped != nullptr && crop)
            // The sample's first row is its top, which FreeImage counts as
            // the bottom of the picture: the rectangle is turned over.
            working = FreeImage_Copy(wrapped, static_cast<int>(rx), static_cast<int>(uh - ry - rh),
                                     static_cast<int>(rx + rw), static_cast<int>(uh - ry));
    }
    // Leaving here keeps the ring unchanged, as the position has not advanced yet.
    if (wrapped == nullptr)
        return false;
    if (rescale && working != nullptr)
    {
        FIBITMAP* scaled =
            FreeImage_Rescale(working, static_cast<int>(W), static_cast<int>(H), FILTER_BICUBIC);
        if (scaled != nullptr)
        {
            // A separate crop is released as soon as it is replaced; wrapped is left for the
            // single unload at the end.
            if (working != wrapped)
                FreeImage_Unload(working);
            working = scaled;
        }
    }
    const int count = static_cast<int>(m_Frames.Count());
    bool written = false;
    if (count > 0)
    {
        // Steps to the next cell and wraps to 0 after the last, so a full ring overwrites its
        // oldest picture. The position and the newest frame become equal here, whatever a jump had
        // set before.
        m_RecordPosition = m_RecordPosition + 1 >= count ? 0 : m_RecordPosition + 1;
        m_NewestFrame = m_RecordPosition;
        zeVideoFrame* frame = m_Frames.Get(m_NewestFrame);
        if (frame != nullptr)
        {
            // Closes the old stream, since Init would otherwise write behind the picture already
            // there.
            frame->Finish();
            frame->Init(m_BufferFormat, working);
            written = true;
        }
    }
    if (working != nullptr && working != wrapped)
        FreeImage_Unload(working);
    FreeImage_Unload(wrapped);
    SetFramesPerSecond(25.0f);
    return written;
}

// Shows the picture recorded the given number of samples ago, 0 being the newest. Going back as
// far as the ring's length or further leaves the texture as it is.
void zeCircularVideoBuffer::GetFrame(unsigned int back)
{
    const int count = static_cast<int>(m_Frames.Count());
    if (count == 0 || back >= static_cast<unsigned int>(count))
        return;
    // With 5 cells, the newest at 1 and back = 3, this gives -2, and adding the count makes it
    // cell 3. One addition is enough because back is below the count.
    int index = m_NewestFrame - static_cast<int>(back);
    if (index < 0)
        index += count;
    index %= count;
    zeVideoFrame* cell = m_Frames.Get(index);
    if (cell == nullptr)
        return;
    FIBITMAP* image = B(cell->Decode());
    // A cell without encoded data decodes to null, and the texture then keeps its picture.
    if (image == nullptr)
        return;
    // The cells keep the sample's byte order and row order: uploaded as the
    // camera texture is.
    zeUploadFrameBitmap(*this, image, true);
    FreeImage_Unload(image);
}
