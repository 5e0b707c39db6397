// zeEffectGlowTrace: drawing with light. Every new live-video frame that
// reaches the effect (a sample event of the video manager on the frame's
// event list) is folded into an accumulation buffer wherever the frame is
// bright ("intensity_min", the brightest byte as a fraction of 255), the rest
// of the buffer fades ("fade" per frame) and the whole trail is wiped every
// "interval" milliseconds. The buffer is uploaded into the texture
// "LIGHTTEXTURE" after each frame and Draw shows it as one quad placed by
// "width", "height", "translatex", "translatey", "rotate", "scalex" and
// "scaley", tinted by "color" and "alpha" and blended by "blending".
//
// Sample event: device id the video manager's object id, device code the
// live system's index, reserved value 0 -1, pointer a zeVideoSample whose
// buffer pointer is the zeBucket holding the frame: width x height pixels of
// three bytes, rows one after the other (tightly packed, or padded to 4
// bytes as the media graph delivers them). The pixels are uploaded as blue,
// green, red unless the sample's format says red comes first.
//
// Buffer and texture follow the frames: a frame of another width or height
// rebuilds the texture and reallocates the buffer (a new, empty trail). Each
// sample event is folded once, however often Update runs before the next
// Draw. Finish and a repeated Init release buffer and texture.
//
// Until the first frame there is no trail, and Draw draws nothing: the
// layers below show through. When the project has no camera that sends
// frames (no video manager, no live system, none whose graph started, or
// none that sent a frame within 10 seconds of the first Draw), Draw says so
// once per Init, as a warning naming the object, the camera it waits for and
// what stands in for it meanwhile.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "foundation/zeTimer.h"
#include "resources/zeEffect.h"

class zeEvent;
class zeTexture;
class zeTextureManager;
class zeVideoSample;

// Reference numbers of the effect's parameters.
enum zeGlowTraceParam : int32_t
{
    GT_ALPHA = 0,
    GT_COLOR = 1,
    GT_SYNCRO = 2,
    GT_PHASE = 3,
    GT_CANVAS_WIDTH = 4,
    GT_CANVAS_HEIGHT = 5,
    GT_INTERVAL = 6,
    GT_FADE = 7,
    GT_CROP_LEFT = 8,
    GT_CROP_RIGHT = 9,
    GT_CROP_TOP = 10,
    GT_CROP_BOTTOM = 11,
    GT_INTENSITY_MIN = 12,
    GT_INTENSITY_MAX = 13,
    GT_CROMINANCE_MIN = 14,
    GT_CROMINANCE_MAX = 15,
    GT_SATURATION_MIN = 16,
    GT_SATURATION_MAX = 17,
    GT_SCREENSHOT_MODE = 18,
    GT_SCREENSHOT_INTERVAL = 19,
    GT_SCREENSHOT_WIDTH = 20,
    GT_SCREENSHOT_HEIGHT = 21,
    GT_TEXTURE = 22,
    GT_BLENDING = 23,
    GT_WIDTH = 24,
    GT_HEIGHT = 25,
    GT_TRANSLATEX = 26,
    GT_TRANSLATEY = 27,
    GT_ROTATE = 28,
    GT_SCALEX = 29,
    GT_SCALEY = 30,
    GT_INLET = 31,
    GT_OUTLET = 32
};

class zeEffectGlowTrace : public zeEffect
{
public:
    zeEffectGlowTrace();
    ~zeEffectGlowTrace() override;

    bool Init() override;
    bool Finish() override;
    void Update(zeEventList* events) override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* state) override;

    // "intensity_min", "fade" and "interval" for this Update.
    void UpdateParameters();

    // Folds one frame of width x height pixels held in the bucket's buffer
    // of size bytes (rows packed or padded to 4 bytes) into the trail and
    // uploads it; redFirst chooses the upload's byte order.
    void FrameStep(int width, int height, const unsigned char* pixels, long size, bool redFirst);

    // ---- Inspection ------------------------------------------------------------------
    zeTexture* GetLightTexture() const { return m_pLightTexture; }
    const unsigned char* GetLightBuffer() const { return m_pLightBuffer; }
    // Bytes from one row of the buffer to the next (3 x width, padded to 4).
    long GetLightPitch() const { return m_lLightPitch; }
    int GetLightWidth() const { return m_iLightWidth; }
    int GetLightHeight() const { return m_iLightHeight; }
    float GetFade() const { return m_fFade; }
    // The fade of the frame steps until the next UpdateParameters (frames
    // stepped without a configuration, as a benchmark does).
    void SetFade(float fade) { m_fFade = fade; }
    float GetIntensityMin() const { return m_fIntensityMin; }
    int GetInterval() const { return m_iInterval; }
    zeTimer& GetTimer() { return m_Timer; }

private:
    // Whether the event is a sample event of the video manager.
    bool IsSampleEvent(const zeEvent* event, int videoManagerId) const;
    // Whether the event was folded since the last Draw (and remembers it).
    bool AlreadyFolded(const zeEvent* event);
    // The texture manager of the object's resource manager; null when none.
    zeTextureManager* Textures() const;
    // Deletes the buffer and takes the light texture out of the texture
    // manager (when it is still there).
    void ReleaseLight();
    // The warning when the project has no camera that sends frames, once
    // per Init.
    void TellMissingCamera();

    zeTexture* m_pLightTexture;
    unsigned char* m_pLightBuffer;
    float m_fIntensityMin;
    float m_fFade;
    int32_t m_iInterval;
    zeTimer m_Timer;

    // The texture manager's id of the light texture (-1 when none).
    int m_iLightTextureId;
    // The frame size buffer and texture were made for, and the buffer's row
    // length in bytes.
    int m_iLightWidth;
    int m_iLightHeight;
    long m_lLightPitch;
    // Whether, since the last Init, the missing camera was told or a camera
    // sent a frame (nothing is looked at then), and when the first Draw
    // since the last Init ran.
    bool m_bCameraSettled;
    bool m_bDrawn;
    std::chrono::steady_clock::time_point m_FirstDraw;
    // The events folded since the last Draw.
    struct Folded
    {
        const zeEvent* event;
        const void* sample;
        int32_t serial;
    };
    std::vector<Folded> m_Folded;
};
