/*
 * Builds the list of capture devices in two passes. The first copies the preferred devices, adding
 * a default one if there are none; the second asks GStreamer's device monitor what is attached and
 * lays the results over the list by position. When GStreamer or the monitor cannot start, the list
 * from the first pass is still returned. The returned pointer is to the member list, which the
 * next load empties and refills.
 */
#include "media/zeGsFramework.h"

#include <gst/gst.h>

#include <cstdio>

#include "foundation/zeAbstract.h"

namespace
{

zeText0 Num(long n)
{
    return IntToStr(n);
}

zeText0 Label(long n)
{
    return zeText0("LIVEIN") + Num(n);
}

} // namespace

bool zeGsFramework::AddCaptureDevice(zeCaptureDevice& device)
{
    for (int i = 0; i < static_cast<int>(m_CaptureDevices.Count()); i++)
        if (m_CaptureDevices.Get(i).GetName() == device.GetName())
            return false;
    m_CaptureDevices.Add(device);
    zeLogMessage(zeText0("zeGsFramework::AddCaptureDevice > Added capture device:") +
                 device.GetName() + " label:" + device.GetLabelName());
    return true;
}

zeCaptureDevices* zeGsFramework::LoadCaptureDevices()
{
    zeLogMessage("zeGsFramework::LoadCaptureDevices running...");
    m_CaptureDevices.Empty();

    for (int i = 0; i < static_cast<int>(m_PreferredDevices.Count()); i++)
    {
        const zeCaptureDevice& d = m_PreferredDevices.Get(i);
        zeLogMessage(zeText0("zeGsFramework::PreferredDevices: ") + Num(i) + " Name: " +
                     d.GetName() + " LabelName: " + d.GetLabelName() + " Path: " + d.GetPath() +
                     " Port: " + Num(d.GetPort()) + " W: " + Num(d.GetSourceWidth()) +
                     " H: " + Num(d.GetSourceHeight()) + " FlipH: " + Num(d.GetSourceFlipH()) +
                     " FlipV: " + Num(d.GetSourceFlipV()) + " Bpp: " + Num(d.GetSourceBpp()));
    }
    // The default goes into the preferred list itself, so a later reload finds it there and adds
    // no second one.
    if (m_PreferredDevices.Count() == 0)
    {
        zeCaptureDevice device;
        device.SetName("default");
        device.Present(true);
        device.SetLabelName("LIVEIN0");
        m_PreferredDevices.Add(device);
    }
    for (int i = 0; i < static_cast<int>(m_PreferredDevices.Count()); i++)
    {
        zeCaptureDevice device = m_PreferredDevices.Get(i);
        // Count before the add is the position the device will take. For preferred names A, A, B
        // the second A is refused, so B still gets LIVEIN1 and the labels have no gaps.
        device.SetLabelName(Label(static_cast<long>(m_CaptureDevices.Count())));
        AddCaptureDevice(device);
        zeLogMessage(zeText0("zeGsFramework::LoadCaptureDevices > Added preferred device: ") +
                     device.GetLabelName());
    }

    if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr))
    {
        zeLogError("Failed to start device monitor!");
        return &m_CaptureDevices;
    }
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    // The filter keeps its own reference to the caps, so the one made here is released straight
    // after.
    GstCaps* caps = gst_caps_new_empty_simple("video/x-raw");
    gst_device_monitor_add_filter(monitor, "Video/Source", caps);
    gst_caps_unref(caps);
    if (!gst_device_monitor_start(monitor))
    {
        zeLogError("Failed to start device monitor!");
        gst_object_unref(monitor);
        return &m_CaptureDevices;
    }
    GList* devices = gst_device_monitor_get_devices(monitor);
    if (devices == nullptr)
        std::printf("No devices found!\n");
    long k = 0;
    for (GList* item = devices; item != nullptr; item = item->next, k++)
    {
        GstDevice* found = GST_DEVICE(item->data);
        gchar* display = gst_device_get_display_name(found);
        gchar* deviceclass = gst_device_get_device_class(found);
        zeText0 path;
        GstStructure* properties = gst_device_get_properties(found);
        if (properties != nullptr)
        {
            // The string belongs to properties, so it is read into path before the structure is
            // freed.
            const gchar* p = gst_structure_get_string(properties, "device.path");
            if (p != nullptr)
                path = p;
            gst_structure_free(properties);
        }
        const zeText0 name = display != nullptr ? display : "";
        zeLogMessage(zeText0("zeGsFramework::LoadCaptureDevice > name: ") + name + " path:" + path);
        GstCaps* devicecaps = gst_device_get_caps(found);
        if (devicecaps != nullptr)
        {
            for (guint s = 0; s < gst_caps_get_size(devicecaps); s++)
            {
                gchar* text = gst_structure_to_string(gst_caps_get_structure(devicecaps, s));
                zeLogMessage(zeText0("zeGsFramework::LoadCaptureDevice > ") +
                             " caps: " + (text != nullptr ? text : "") +
                             " device_class:" + (deviceclass != nullptr ? deviceclass : ""));
                g_free(text);
            }
            gst_caps_unref(devicecaps);
        }
        // Found device k takes over place k. With cam1 and cam2 preferred and X, Y, Z found, place
        // 0 stays named cam1 but gets X's path, place 1 becomes Y, and Z is appended as LIVEIN2.
        // Working on a copy keeps the preferred port, size and flips.
        if (k < static_cast<long>(m_CaptureDevices.Count()))
        {
            zeCaptureDevice device = m_CaptureDevices.Get(static_cast<int>(k));
            if (k > 0)
                device.SetName(name);
            device.SetPath(path);
            device.Present(true);
            device.SetLabelName(Label(k));
            m_CaptureDevices.Set(static_cast<int>(k), device);
        }
        else
        {
            zeCaptureDevice device;
            device.SetName(name);
            device.SetPath(path);
            device.Present(true);
            device.SetLabelName(Label(k));
            // Added directly, without the name test of AddCaptureDevice, so two cameras with the
            // same display name both appear and k stays equal to the position.
            m_CaptureDevices.Add(device);
        }
        g_free(display);
        g_free(deviceclass);
        gst_object_unref(found);
    }
    // Frees only the list cells; each device's reference was dropped in the loop.
    g_list_free(devices);
    gst_device_monitor_stop(monitor);
    gst_object_unref(monitor);
    return &m_CaptureDevices;
}
