// pictureriver: the values of "images" as an endless strip sliding through a
// rectangle drawn in perspective. Two images share the rectangle, divided by
// a straight seam; every frame the seam moves by the flow speed ("velocity"
// at the tempo's angle, scaled by the tempo's delta), and when it leaves the
// rectangle the strip advances by one image and the seam jumps to the
// opposite edge. "flow_mode" 0 runs the strip horizontally, any other value
// vertically.
//
// The rectangle is one unit wide with the screen's proportion, centred on
// the origin. Image A lies on the low side of the seam (left, or below),
// image B on the high side. A value of "images" that names no texture the
// project has (a new object's one value has no name) shows nothing on its
// side of the seam: the layers below stay in view. When no value shows a
// picture, Init says so once, as a warning naming the object and what it
// waits for.
#ifndef ZE_PLUGINS_ZEEFFECTPICTURERIVER_H
#define ZE_PLUGINS_ZEEFFECTPICTURERIVER_H

#include <cstdint>

#include "resources/zeEffect.h"

class zeEffectPictureRiver : public zeEffect
{
public:
    // Reference numbers of the parameters the effect reads; 8 names none.
    enum Param : int32_t
    {
        ALPHA = 0,
        COLOR = 1,
        SYNCRO = 2,
        PHASE = 3,
        BLENDING = 4,
        IMAGES = 5,
        VELOCITY = 6,
        FLOW_MODE = 7,
        TRANSLATEX = 9,
        TRANSLATEY,
        TRANSLATEZ,
        ROTATEX,
        ROTATEY,
        ROTATEZ,
        SCALEX,
        SCALEY,
        SCALEZ,
        PARAM_END
    };

    zeEffectPictureRiver();
    ~zeEffectPictureRiver() override;

    bool Init() override;
    bool Finish() override;
    zeConfigDefinition* GetDefinition(zeConfigDefinition* definition) override;
    void Draw(zeTempo* tempo, zeEffectState* state) override;
    // Reads no device: the strip follows its parameters and the tempo only.
    void Interaction(zeIODeviceManager* devices) override;

    // Reads "velocity" at the tempo's angle and "flow_mode".
    void updateParameters();

    // The flow as the last frame left it.
    float Seam() const { return m_fSeam; }
    float Speed() const { return m_fSpeed; }
    unsigned int ImageA() const { return m_iImageA; }
    unsigned int ImageB() const { return m_iImageB; }
    unsigned int GLIdA() const { return m_GLIdA; }
    unsigned int GLIdB() const { return m_GLIdB; }
    int FlowMode() const { return m_iFlowMode; }
    float Left() const { return m_fLeft; }
    float Right() const { return m_fRight; }
    float Bottom() const { return m_fBottom; }
    float Top() const { return m_fTop; }

private:
    // The number of images in the strip.
    int ImageCount();
    // The GL name of the image at that position of the strip; 0 when its
    // value names no texture of the project.
    unsigned int ImageGLId(unsigned int position);
    // The number of values of "images" whose texture is there.
    int ShownImageCount();
    // The warning when no value of "images" shows a picture.
    void TellMissingImages();
    // The frame edges for the current screen size; returns the ratio
    // height / width (1 without a size).
    float SetFrame();
    // Moves the seam by the speed, advancing the strip when it leaves the
    // frame; returns the share of the frame on the high side of the seam.
    float FlowStep();
    // The two quads of the current flow mode.
    void DrawQuads(float u);

    int32_t m_iFlowMode;
    unsigned int m_iImageA;
    unsigned int m_iImageB;
    unsigned int m_GLIdA;
    unsigned int m_GLIdB;
    float m_fSeam;
    float m_fVelocity;
    float m_fSpeed;
    float m_fLastSpeed;
    float m_fLeft;
    float m_fRight;
    float m_fBottom;
    float m_fTop;
};

#endif
