// The decoder and filter managers: two resources of the resource manager's
// fixed set that hold no behaviour of their own yet. The decoder manager is
// the place for accelerated video decoding, which the render manager receives
// in its accelerated-decoding mode; texture filters themselves belong to the
// rendering subsystem.
#pragma once

#include "foundation/zeText0.h"
#include "resources/zeResource.h"

class zeDecoderManager : public zeResource
{
public:
    // Resource type decoder, name and label "decodermanager".
    zeDecoderManager();
    ~zeDecoderManager() override;

    zeDecoderManager(const zeDecoderManager&) = delete;
    zeDecoderManager& operator=(const zeDecoderManager&) = delete;

    using zeResource::Init;
    // True once the manager belongs to a resource manager.
    bool Init() override;
    bool Finish() override;

    // Nothing is opened: logs the file name and returns false.
    bool OpenVideo(zeText0 filename);
};

class zeFilterManager : public zeResource
{
public:
    // Resource type filter, name and label "filtermanager".
    zeFilterManager();
    ~zeFilterManager() override = default;

    zeFilterManager(const zeFilterManager&) = delete;
    zeFilterManager& operator=(const zeFilterManager&) = delete;

    using zeResource::Init;
    bool Init() override { return true; }
    bool Finish() override { return true; }
};
