// The render manager's screenshots and preview shots: the frame captured into
// the screen texture and written to image files.
#include <GL/glew.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "foundation/zeDebug.h"
#include "foundation/zeFileManager.h"
#include "render/zeFrameWriter.h"
#include "render/zeRenderManager.h"
#include "render/zeTexture.h"
#include "render/zeTextureManager.h"
#include "resources/zeDataManager.h"
#include "resources/zeResourceManager.h"

const char* const ZE_SCREENSHOT_AUTONAME = "image_{DATETIME}_{####}.png";

namespace
{

// Numbers the screenshots whose name the system chooses; lives as long as the
// process and is never reset.
std::atomic<int32_t> g_ScreenshotCounter{0};

const char* const kScreenshotFolder = "zelvan_screenshots";
const char* const kPreviewFolder = "previewshots";
const int kPreviewShots = 4;
const uint32_t kPreviewInterval = 999;

// A folder read from a file written on Windows may use "\".
zeText0 Slashes(const zeText0& path)
{
    std::string s(static_cast<const char*>(path), path.Length());
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return zeText0(s.c_str());
}

bool IsFolder(const zeText0& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(static_cast<const char*>(path)), ec);
}

// The data folder of the resource manager's data manager; empty without one.
zeText0 DataPath(zeResourceManager* rm)
{
    zeDataManager* data = rm != nullptr ? rm->GetDataMan() : nullptr;
    return data != nullptr ? data->GetDataPath() : zeText0();
}

} // namespace

int32_t zeRenderManager::ScreenshotCounter()
{
    return g_ScreenshotCounter.load();
}

zeTexture* zeRenderManager::CaptureScreenshot(zeText0 folder, const zeText0& name, zeText0& path,
                                              bool& ok)
{
    ok = true;
    // 1. Nothing to capture without the screen texture.
    zeTexture* screen = RenderTexture(ZE_SCREEN_TEXTURE);
    if (screen == nullptr)
        return nullptr;

    // 2. Capture whatever framebuffer is current for reading, at the screen
    // texture's own size.
    CopyFrameInto(screen, static_cast<int>(screen->GetWidth()),
                  static_cast<int>(screen->GetHeight()));

    // 3. The file name.
    zeText0 file = name;
    if (file.Length() == 0 || file == ZE_SCREENSHOT_AUTONAME)
        file = zeText0("screen_") + IntToStr(static_cast<int>(g_ScreenshotCounter++), 7);

    // 4. The folder.
    if (folder.Length() == 0)
        folder = DataPath(dynamic_cast<zeResourceManager*>(GetResourceManager())) + "/" +
                 kScreenshotFolder;
    folder = Slashes(folder);
    path = folder + "/" + file;

    // 5. A missing folder is created (one level).
    if (!IsFolder(folder))
    {
        zeFileManager::CreateDirectory(folder);
        if (!IsFolder(folder))
        {
            zeLogError(zeText0("could not create directory: ") + folder);
            ok = false;
            return nullptr;
        }
    }
    return screen;
}

bool zeRenderManager::Screenshot(zeText0 folder, zeText0& output, const zeText0& format,
                                 const zeText0& name)
{
    zeText0 path;
    bool ok = true;
    zeTexture* screen = CaptureScreenshot(folder, name, path, ok);
    if (screen == nullptr)
        return ok;

    // 6. The screen texture writes itself, fitted to the screen size.
    output = screen->CreateThumbnail(format, m_ScreenWidth, m_ScreenHeight, path);
    return output.Length() > 0;
}

bool zeRenderManager::QueueScreenshot(zeText0 folder, zeText0& output, const zeText0& format,
                                      const zeText0& name)
{
    zeText0 path;
    bool ok = true;
    zeTexture* screen = CaptureScreenshot(folder, name, path, ok);
    if (screen == nullptr)
        return ok;

    // The picture is read back now; the writer encodes it while the next
    // frame is drawn.
    zeText0 file;
    FIBITMAP* picture =
        screen->ThumbnailPicture(format, m_ScreenWidth, m_ScreenHeight, path, false, file);
    if (picture == nullptr)
    {
        output = zeText0();
        return true;
    }
    if (m_pFrameWriter == nullptr)
        m_pFrameWriter = std::make_unique<zeFrameWriter>();
    m_pFrameWriter->Write(picture, format, file);
    output = file;
    return true;
}

void zeRenderManager::FlushScreenshots()
{
    if (m_pFrameWriter != nullptr)
        m_pFrameWriter->Flush();
}

bool zeRenderManager::PreviewShot(bool start)
{
    if (start && !m_PreviewTimer.Started())
    {
        m_PreviewTimer.Stop();
        m_PreviewTimer.Start();
        m_PreviewShotCounter = 0;
    }
    if (m_PreviewTimer.Started() && m_PreviewTimer.Duration() > kPreviewInterval)
    {
        zeResourceManager* rm = dynamic_cast<zeResourceManager*>(GetResourceManager());
        const zeText0 folder = DataPath(rm) + "/" + kPreviewFolder;
        const zeText0 name = zeText0("preview_shot_") + IntToStr(m_PreviewShotCounter, 7);
        zeText0 output;
        zeRenderManager* render = rm != nullptr ? rm->GetRenderMan() : nullptr;
        (render != nullptr ? render : this)->Screenshot(folder, output, "JPG", name);
        zeLogMessage(zeText0("zeRenderManager::PreviewShot() > ") + output);
        m_PreviewShotCounter++;
        m_PreviewTimer.Start();
        if (m_PreviewShotCounter >= kPreviewShots)
            m_PreviewTimer.Stop();
    }
    return true;
}
