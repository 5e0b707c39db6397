#include "media/zeVideoBuffer.h"

zeVideoBuffer::zeVideoBuffer()
{
    m_Type = ZE_TEXTURE_VIDEOBUFFER;
}

void zeVideoBuffer::GetFrame(unsigned int frame)
{
    if (frame >= m_FrameCount)
        return;
    m_ActualFrame = frame;
}

zeCircularVideoBuffer::zeCircularVideoBuffer() : m_RecordPosition(0)
{
    m_Type = ZE_TEXTURE_VIDEOBUFFER;
}

void zeCircularVideoBuffer::StartRecording(long position)
{
    if (position >= 0 && position < static_cast<long>(m_FrameCount))
        m_RecordPosition = static_cast<int>(position);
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

void zeCircularVideoBuffer::StopRecording()
{
    m_RecordTimer.Stop();
}

void zeCircularVideoBuffer::GetFrame(unsigned int frame)
{
    if (frame >= m_FrameCount)
        return;
    m_ActualFrame = frame;
}
