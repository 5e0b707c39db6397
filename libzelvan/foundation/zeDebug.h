// The process-wide log and the text store that holds its queue of recent
// messages.
//
// Where each kind of line goes:
//   Error    standard output, zelvanerrors.txt, zelvanlog.txt, queue  "Error! "
//   Warning  standard output, zelvanerrors.txt, zelvanlog.txt, queue  "Warning! "
//   Message  standard output, zelvanlog.txt, queue
//   Log      zelvanlog.txt
//   Push     queue
// Every line is flushed as soon as it is written. The one log of the process is
// zeAbstract::ZEDebug2 (see zeAbstract.h).
#pragma once

#include "foundation/zeLock.h"
#include "foundation/zeText0.h"

#include <fstream>
#include <streambuf>

// A fixed-capacity first-in first-out store of texts. It fills from the last
// slot toward the first: the oldest text always sits in the last slot. It has
// no lock of its own.
class zeTextHeap
{
public:
    zeTextHeap();
    explicit zeTextHeap(int n);
    // A copy holds the same capacity and the same queued texts in the same
    // order.
    zeTextHeap(const zeTextHeap& other);
    zeTextHeap& operator=(const zeTextHeap& other);
    virtual ~zeTextHeap();

    // Releases the slots and makes n new empty ones; the store is then empty.
    void Init(int n);
    // Releases the slots; the store has none (capacity 0) until the next Init.
    void Clean();

    // Queues a copy of t; when the store is full the text is dropped and not
    // counted.
    void Push(const zeText0& t);
    // Takes the oldest text out of the queue; an empty text when nothing is
    // queued.
    zeText0 Pop();

    // The text in slot i, or an empty fallback text when i is out of range.
    const zeText0& Get(int i) const;
    // Copies t into slot i when i lies in 0 to capacity - 1.
    void Set(int i, const zeText0& t);

    int GetMaxHeap() const { return m_MaxHeap; }
    int Count() const { return m_Count; }

private:
    zeText0* m_pTexts;
    int m_MaxHeap;
    int m_Count;
    zeText0 m_Fallback;
};

// The log: writes lines to standard output and to the log files of the working
// folder and keeps the recent messages for the editor's log panel. Every
// operation runs under the process-wide lock, so any thread may log.
class zeDebug
{
public:
    // Creates "cout.txt", "zelvanerrors.txt" and "zelvanlog.txt" anew in the
    // current working folder and saves standard output's stream buffer.
    zeDebug();
    // Gives standard output its saved buffer back and closes the files.
    virtual ~zeDebug();

    zeDebug(const zeDebug&) = delete;
    zeDebug& operator=(const zeDebug&) = delete;

    // Redirects standard output (the C++ stream and the C stream) into the
    // file name, created anew. A blank name sends standard output back to
    // where it went when the log was created.
    void SetStdout(const zeText0& name);

    void Error(zeText0 t);
    void Warning(zeText0 t);
    void Message(zeText0 t);
    void Log(zeText0 t);
    void Push(zeText0 t);
    // Takes the oldest queued text; an empty text when none is queued.
    zeText0 Pop();
    // The number of queued texts (read under the lock: other threads may be
    // pushing).
    int Count();

    // Take and release the log's lock, for callers that work on m_Heap
    // directly.
    bool Lock();
    bool Unlock();

    // The recent messages, oldest last. Work on it only between Lock and
    // Unlock.
    zeTextHeap m_Heap;

private:
    // Writes one line, prefix and text, and flushes it.
    static void WriteLine(std::ostream& out, const char* prefix, const char* text);
    // Restores the console as the target of the C-level standard output after
    // a redirection into a file.
    void RestoreConsole();

    std::ofstream m_ErrorsFile;
    std::ofstream m_LogFile;
    std::ofstream m_CoutFile;
    std::streambuf* m_pRedirectedBuf;
    std::streambuf* m_pSavedBuf;
    // A duplicate of the C-level standard output's descriptor, taken at the
    // first redirection; -1 while standard output was never redirected.
    int m_SavedStdoutFd;

public:
    zeLock m_Lock;
};
