/*
 * Turns stream states into text and carries the video format and label of preferred devices over
 * to matching capture devices. SetPreferredDevices replaces the preferred list and applies all of
 * it by name; SetPreferredFormat reads that stored list to set up one device, picked by path.
 */
#include "media/zeVideoGraph.h"

zeText0 zeVideoGraph::StateToText(zeStreamState state)
{
    switch (state)
    {
        case ZE_STREAMSTATE_UNKNOWN:
            return "UNKNOWN";
        case ZE_STREAMSTATE_PAUSED:
            return "PAUSED";
        case ZE_STREAMSTATE_PLAYING:
            return "PLAYING";
        case ZE_STREAMSTATE_WAITING:
            return "WAITING";
        case ZE_STREAMSTATE_READY:
            return "READY";
        case ZE_STREAMSTATE_STOPPED:
            return "STOPPED";
    }
    // Reached only by a value without an enumerator, such as 5 cast to the enum.
    return "invalid state";
}

zeVideoFramework::~zeVideoFramework()
{
    m_CaptureDevices.Empty();
    m_PreferredDevices.Empty();
}

void zeVideoFramework::SetPreferredDevices(zeCaptureDevices* devices)
{
    // A copy first: the list given may be this framework's own.
    zeCaptureDevices preferred;
    if (devices != nullptr)
        preferred = *devices;
    // A null argument leaves this list empty, and the capture devices keep the settings they have.
    m_PreferredDevices = preferred;
    for (int p = 0; p < static_cast<int>(m_PreferredDevices.Count()); p++)
    {
        zeCaptureDevice& wanted = m_PreferredDevices.GetRef(p);
        for (int i = 0; i < static_cast<int>(m_CaptureDevices.Count()); i++)
        {
            zeCaptureDevice found = m_CaptureDevices.Get(i);
            // Every device of this name gets the settings; if several preferred entries share the
            // name, the last one wins.
            if (found.GetName() == wanted.GetName())
            {
                found.SetVideoFormat(wanted.GetVideoFormat());
                found.SetLabelName(wanted.GetLabelName());
                // The changes were made to a copy, so they must be written back to the list.
                m_CaptureDevices.Set(i, found);
            }
        }
    }
}

void zeVideoFramework::SetPreferredFormat(const zeCaptureDevice& device)
{
    for (int p = 0; p < static_cast<int>(m_PreferredDevices.Count()); p++)
    {
        zeCaptureDevice& wanted = m_PreferredDevices.GetRef(p);
        if (!(wanted.GetName() == device.GetName()))
            continue;
        for (int i = 0; i < static_cast<int>(m_CaptureDevices.Count()); i++)
        {
            zeCaptureDevice found = m_CaptureDevices.Get(i);
            // The path tells apart devices that share a name.
            if (found.GetPath() == device.GetPath())
            {
                found.SetVideoFormat(wanted.GetVideoFormat());
                found.SetLabelName(wanted.GetLabelName());
                m_CaptureDevices.Set(i, found);
            }
        }
        // The first preferred entry of that name decides, even when no path matched.
        return;
    }
}
