// The process-wide log and the text store that holds its queue of recent
// messages.
//
// Where each kind of line goes:
//   Error    standard output, zelvanerrors.txt, zelvanlog.txt, queue  "Error! "
//   Warning  standard output, zelvanerrors.txt, zelvanlog.txt, queue  "Warning! "
//   Message  standard output, zelvanlog.txt, queue
//   Log      zelvanlog.txt
//   Push     queue
// Every line is flushed as soon as it is written (standard output's, when it
// is a pipe or a terminal, as soon as its reader takes it: see below). The
// one log of the process is zeAbstract::ZEDebug2 (see zeAbstract.h).
//
// A text never breaks its line, whatever it holds (a name a remote request
// gave may hold line feeds and terminal codes): its control characters are
// written escaped, a line feed as \n, a carriage return as \r, the others as
// \xHH (\x1b), the C1 controls and the line and paragraph separators of
// UTF-8 as \uHHHH. Tabs and every other byte stay as they are. So it goes to
// every target, the queue (and so the editor's log pane) included; the
// repeats below are those of the line as it is written.
//
// A line that repeats the one before it (same kind, same text) is written
// once; the repeats are then told in one line "(the line above repeated N
// times)" when another line comes, and at least once an interval (a minute)
// while they go on (the line is then written again). A line that comes back
// quickly (within a second of its last coming) after other lines, as a cycle
// of lines logged every frame does, is written twice in the interval and then
// folded as well; one that comes back more slowly, as a user's retry, is
// written. The log remembers the lines that came within the last second, and
// those whose repeats are still untold, up to RECENT_LINES of them and
// RECENT_BYTES of text (the least recent line makes room, its repeats told
// first): a cycle of any length up to that folds. The repeats of such a line
// are told once the interval since it was first written has passed, in a line
// that names it: "(the line "TEXT" repeated N times)", TEXT being the line as
// it was written. A single repeat is told by writing the line once more,
// which says the same. Every count still untold is written when the log is
// asked to (TellRepeats), when it is destroyed and when the program ends.
//
// Standard output takes the log's lines at STDOUT_LINES_PER_SECOND a second
// after a first STDOUT_BURST (a start-up writes a few thousand at once): the
// lines past those are counted, and the count is written at most once a
// second, "(standard output: N lines of the log not shown; zelvanlog.txt has
// them)". A warning written with WarningShown passes the bound.
//
// A standard output that is a pipe or a terminal is written by a thread of
// its own: its lines wait in a room of their own (STDOUT_ROOM_BYTES) and a
// reader that stops (a "| less" left on its first page, a terminal held with
// Ctrl-S) holds up that thread alone, never a caller of the log. A line that
// does not fit in the room is left out and counted; once the reader took
// the room down to half its bound, the count is written there, where the
// lines were left out, and in zelvanlog.txt: "(standard output was not
// read: N lines of the log not shown; zelvanlog.txt has them)". The files
// keep every line. At the log's end (EndStdout, the program's end) the
// lines still waiting are written if the reader takes them within
// STDOUT_END_WAIT; those it does not take are counted in zelvanlog.txt, and
// the end never waits longer, whatever other threads print meanwhile: the
// descriptor then goes from the room's pipe straight to /dev/null (held open
// from the room's start: the end needs no free descriptor), and nothing is
// written into the reader that took not all again. A standard output that
// was closed (a write fails with EBADF) is gone as a pipe whose reader
// went; one whose writes fail otherwise (/dev/full: ENOSPC, EIO) is left
// the same way, told once as "standard output failed (REASON)".
//
// What is printed beside the log goes through the same room, in the order
// it was printed among the log's lines: PrintText (zeStdoutPrint, a
// script's `print` and `trace`), and whatever anyone writes into standard
// output's descriptor (printf, std::cout, a library's own lines): while the
// room writes, that descriptor is a pipe of the room's, emptied into the
// room by a thread of its own, and the C stream writes unbuffered into it
// (what it is given goes in at once, a script's io.write without a line end
// too; a library that asks whether standard output is a terminal is told
// it is a pipe then; a child process started meanwhile writes into that
// pipe too, and when it outlives the log's end, what it writes after goes
// on to where standard output went, through zelvancarrier, a small program
// the end starts for it, or is lost and told so in the files when it
// cannot be started: see zeStdoutRoom::HandOver). Whatever is written there comes into
// the room in the order it was written, before the next line of the log or
// text printed beside it; the room's threads take it a piece at a time, so
// a child that writes as fast as it can holds up no caller of the log.
// Printed text keeps its text (it is neither folded, nor cut, nor escaped,
// nor kept in the files); it goes out a line at a time, never cut by a line
// of the log, and an end of a line without its line end waits for the rest
// a short while (200 ms) before it is written as it is. Printed lines that do
// not fit in the room are counted as the log's are ("M printed lines not
// shown"). The room's thread writes into a descriptor of its own onto the
// pipe or terminal it was made for; at its end (EndStdout) standard
// output's descriptor gets that pipe or terminal back. A regular file
// standard output goes into, std::cout given another stream buffer, or
// standard output sent elsewhere for a while (a file that captures it) is
// written at once by the caller, printed text as the log's lines.
//
// Each log file is kept within a size bound (64 MB): a line that would pass
// it moves the file to NAME.1, replacing the one before, and the file starts
// again empty. When standard output is a regular file (the shell sent it
// into one, "zelvanplayersdl2 show.zel >> show.txt", or SetStdout did), that
// file is kept within the same bound in the same way: it moves to NAME.1 and
// standard output's descriptor (and standard error's, when it is the same
// file) goes on into a new NAME. A terminal or a pipe is left as it is. When
// standard output's reader is gone (a pipe into "tee" whose terminal was
// closed: a write fails with EPIPE), the log writes there no more and says so
// once in its files, "Warning! zeDebug > standard output is closed (Broken
// pipe): the log goes on in its files only"; every line still goes to the
// files and the queue. SetStdout into a file writes there again. The
// queue holds at most 4096 texts and 4 MB; what comes when it is full is
// dropped.
//
// The log has a lock of its own (not the process-wide one): any thread may log
// while it holds other locks, and the log never waits on them.
#pragma once

#include "foundation/zeDescriptor.h"
#include "foundation/zeLock.h"
#include "foundation/zeText0.h"

#include <chrono>
#include <cstdint>
#include <list>
#include <streambuf>
#include <string>
#include <string_view>
#include <unordered_map>

#include <sys/types.h>

// The kind of a queued text: the kind of line the log was asked to write.
enum zeLogKind
{
    // Queued as it is (Push): the reader judges it by its words.
    ZE_LOG_NONE = 0,
    ZE_LOG_MESSAGE = 1,
    ZE_LOG_WARNING = 2,
    ZE_LOG_ERROR = 3
};

class zeStdoutRoom;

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

    // Queues a copy of t with its kind (a zeLogKind); when the store is full,
    // or the text would take the queued bytes past the byte bound, the text is
    // dropped and not counted.
    void Push(const zeText0& t, int kind = ZE_LOG_NONE);
    // Takes the oldest text out of the queue; an empty text when nothing is
    // queued. With kind, also gives the text's kind (ZE_LOG_NONE when nothing
    // is queued).
    zeText0 Pop(int* kind = nullptr);

    // The text in slot i, or an empty fallback text when i is out of range.
    const zeText0& Get(int i) const;
    // The kind of the text in slot i; ZE_LOG_NONE when i is out of range.
    int GetKind(int i) const;
    // Copies t into slot i when i lies in 0 to capacity - 1; the slot's kind
    // stays.
    void Set(int i, const zeText0& t);

    int GetMaxHeap() const { return m_MaxHeap; }
    int Count() const { return m_Count; }

    // The most bytes the queued texts may hold together; 0 or less: no bound
    // but the number of slots (so after construction). Init keeps it.
    void SetMaxBytes(long long bytes) { m_MaxBytes = bytes; }
    long long GetMaxBytes() const { return m_MaxBytes; }
    // The bytes the queued texts hold together.
    long long Bytes() const { return m_Bytes; }

private:
    zeText0* m_pTexts;
    unsigned char* m_pKinds;
    int m_MaxHeap;
    int m_Count;
    long long m_Bytes;
    long long m_MaxBytes;
    zeText0 m_Fallback;
};

// The log: writes lines to standard output and to the log files of the working
// folder and keeps the recent messages for the editor's log panel. Every
// operation runs under the log's own lock, so any thread may log.
class zeDebug
{
public:
    static const long long DEFAULT_FILE_LIMIT = 64LL * 1024 * 1024;
    static const long long QUEUE_BYTES = 4LL * 1024 * 1024;
    static const unsigned DEFAULT_REPEAT_INTERVAL = 60000;
    // The most lines the log remembers to fold their repeats, and the most
    // bytes of text they may hold together.
    static const int RECENT_LINES = 4096;
    static const std::size_t RECENT_BYTES = 1024 * 1024;
    // How often a line that came back after other lines is written in one
    // interval before it is folded.
    static const int WRITES_BEFORE_FOLDING = 2;
    static const unsigned DEFAULT_QUICK_REPEAT = 1000;
    static const unsigned STDOUT_LINES_PER_SECOND = 300;
    static const unsigned STDOUT_BURST = 5000;
    // The most bytes of lines that wait for a pipe or a terminal standard
    // output goes into, and how long the log's end waits for them, in
    // milliseconds.
    static const std::size_t STDOUT_ROOM_BYTES = 256 * 1024;
    static const unsigned STDOUT_END_WAIT = 2000;
    // The bytes of a line's text that are written (its control characters
    // escaped); a longer text (a name of 64 KB a remote request gave) is cut
    // there and says so.
    static const std::size_t MAX_LINE_BYTES = 1024;
    // The kind Print writes with: standard output only, never queued.
    static const int PRINT_ONLY = 100;

    // Creates "cout.txt", "zelvanerrors.txt" and "zelvanlog.txt" anew in the
    // current working folder and saves standard output's stream buffer.
    zeDebug();
    // Tells the repeats still untold, gives standard output its saved buffer
    // back and closes the files.
    virtual ~zeDebug();

    zeDebug(const zeDebug&) = delete;
    zeDebug& operator=(const zeDebug&) = delete;

    // Redirects standard output (the C++ stream and the C stream) into the
    // file name, created anew. A blank name sends standard output back to
    // where it went when the log was created.
    void SetStdout(const zeText0& name);

    void Error(zeText0 t);
    void Warning(zeText0 t);
    // A warning that standard output takes whatever its bound: a line that
    // comes once and must be seen amid a flood of others (a recording that
    // reached the bound of its keys' memory). Folded, written and queued as
    // a warning.
    void WarningShown(zeText0 t);
    void Message(zeText0 t);
    void Log(zeText0 t);
    // A line for standard output alone (a trace of what the program does,
    // not kept in the log files), folded and bounded as the log's own lines
    // there are.
    void Print(zeText0 t);
    // Text printed on standard output as it is (no line of the log: never
    // folded, bounded, escaped or kept in the files), in order among the
    // log's lines; through the room when standard output is a pipe or a
    // terminal.
    void PrintText(const char* text, std::size_t length);
    // Queues t with no kind, its control characters escaped but not cut; it
    // is never folded with the lines before it.
    // The untold repeats of the last line, when that line was queued, are
    // told first, so that the queue keeps the order of the log files.
    void Push(zeText0 t);
    // Writes every repeat count not told yet, and the count of lines kept
    // off standard output, now; the log then forgets its recent lines, so
    // that the next of each is written (a reader that took every line so far
    // sees the next ones where they came).
    void TellRepeats();
    // Takes the oldest queued text; an empty text when none is queued. With
    // kind, also gives its kind (a zeLogKind).
    zeText0 Pop(int* kind = nullptr);
    // The number of queued texts (read under the lock: other threads may be
    // pushing).
    int Count();

    // The size bound of each log file, in bytes (DEFAULT_FILE_LIMIT at
    // first); 0 or less: no bound.
    void SetFileLimit(long long bytes);
    // How long repeats of one line may go on before they are told, in
    // milliseconds (DEFAULT_REPEAT_INTERVAL at first).
    void SetRepeatInterval(unsigned ms);
    // How soon a line must come back after other lines to be folded, in
    // milliseconds (DEFAULT_QUICK_REPEAT at first).
    void SetQuickRepeat(unsigned ms);
    // How many lines of the log standard output takes a second, and how
    // many at once (STDOUT_LINES_PER_SECOND and STDOUT_BURST at first); a
    // rate of 0: no bound.
    void SetStdoutBound(unsigned linesPerSecond, unsigned burst);

    // The bytes the room for standard output holds at most
    // (STDOUT_ROOM_BYTES at first), and the bytes of lines waiting there now.
    void SetStdoutRoom(std::size_t bytes);
    std::size_t StdoutWaiting();
    // Writes the lines still waiting for standard output, when its reader
    // takes them within STDOUT_END_WAIT; counts the others in zelvanlog.txt
    // and ends the thread that writes there. The lines that come after go
    // straight to standard output, or to the files only when its reader took
    // not all of them. The destructor and the program's end call it.
    void EndStdout();

    // Take and release the log's lock, for callers that work on m_Heap
    // directly.
    bool Lock();
    bool Unlock();

    // The recent messages, oldest last. Work on it only between Lock and
    // Unlock.
    zeTextHeap m_Heap;

private:
    // A log file with the bytes written into it since it was started.
    struct zeLogFile
    {
        zeKeptFileStream stream;
        std::string path;
        long long bytes = 0;
    };

    // A line the log wrote lately: its kind and text (as written), when its
    // interval began, how often it was written in it, the repeats not told
    // yet and when it came last.
    struct zeRecentLine
    {
        int op = -1;
        std::string text;
        std::chrono::steady_clock::time_point start;
        int written = 0;
        long long repeats = 0;
        std::chrono::steady_clock::time_point last;
    };
    // A recent line's kind and text, its text seen in the line itself.
    struct zeRecentKey
    {
        int op;
        std::string_view text;
        bool operator==(const zeRecentKey& other) const
        {
            return op == other.op && text == other.text;
        }
    };
    struct zeRecentKeyHash
    {
        std::size_t operator()(const zeRecentKey& key) const
        {
            return std::hash<std::string_view>()(key.text) ^ static_cast<std::size_t>(key.op);
        }
    };
    typedef std::list<zeRecentLine> zeRecentList;

    // One line of kind op (a zeLogKind, or ZE_LOG_NONE for a line of the log
    // file only), folded when it repeats a recent line.
    // shown: standard output takes the line whatever its bound.
    void Write(int op, const zeText0& t, bool shown = false);
    // Writes the line to every target of its kind, with the kind's prefix
    // when prefixed, and queues it.
    void Emit(int op, const char* text, std::size_t length, bool prefixed);
    // Tells the repeats of the recent line, when there are any.
    void TellRepeats(zeRecentLine& line);
    // Tells the repeats of the last line written, when there are any.
    void EndRepeats();
    // Tells the repeats of the recent lines whose interval is over, and the
    // lines kept off standard output in a second that is over; forgets the
    // recent lines that can fold no more.
    void TellDue(std::chrono::steady_clock::time_point now);
    // The recent line of that kind and text; nullptr when there is none. A
    // line found becomes the most recent one.
    zeRecentLine* FindRecent(int op, std::string_view text);
    // Remembers a new recent line, making room first; it is the most recent.
    zeRecentLine* AddRecent(int op, std::string_view text,
                            std::chrono::steady_clock::time_point now);
    // Forgets the recent line at it, which has no repeats untold.
    void ForgetRecent(zeRecentList::iterator it);
    // Writes one line of the log to standard output within its bound.
    // traced: a line of Print, which the log files do not have.
    void WriteStdout(const char* prefix, const char* text, std::size_t length, bool traced = false);
    // Writes the count of lines kept off standard output, when there are any.
    void TellStdoutDropped();
    // Writes one line, prefix and text, to standard output, unless its reader
    // is gone; finds out when it went.
    void WriteStdoutLine(const char* prefix, const char* text, std::size_t length);
    // One line for standard output: into the room when a thread writes
    // there, else written at once. It stands for logLines lines of the log
    // and traces printed lines (a count of lines kept off stands for them).
    void ShowLine(const char* prefix, const char* text, std::size_t length, long long logLines,
                  long long traces);
    // Whether standard output's lines go through the room: standard output is
    // the console's stream and neither a regular file nor gone.
    bool ThroughRoom() const;
    // The room, made and its thread started at the first line; nullptr when
    // no thread can be started (the lines are then written at once).
    zeStdoutRoom* Room();
    // Tells what the room's thread found: a reader that is gone, and the
    // lines left out once the room has space again.
    void TellRoomNews();
    // Standard output's reader is gone (error: the failure that said so, 0
    // when a look at the descriptor did): nothing more is written there, and
    // the files and the queue say so once.
    void StdoutGone(int error);
    // At the end, a child still writes into the room's pipe and the carrier
    // that would take it on could not be started (error: why): the files
    // say that what it writes from now on is lost.
    void ChildOutputLost(int error);
    // Waits until deadline for standard output to take the lines in the
    // room; those it did not take are counted in zelvanlog.txt. ending: the
    // room's thread ends too.
    void DrainRoom(std::chrono::steady_clock::time_point deadline, bool ending);
    // Finds the regular file standard output goes into (m_StdoutPath), when
    // it goes into one.
    void FindStdoutFile();
    // Moves the regular file standard output goes into aside when a line of
    // size bytes would take it past the bound.
    void BoundStdoutFile(long long size);
    // Writes one line, prefix and text, and flushes it.
    static void WriteLine(std::ostream& out, const char* prefix, const char* text,
                          std::size_t length);
    // The same into a log file, which moves to NAME.1 first when the line
    // would take it past its bound.
    void WriteLine(zeLogFile& file, const char* prefix, const char* text, std::size_t length);
    // Restores the console as the target of the C-level standard output after
    // a redirection into a file; flush: what the C stream holds goes into the
    // file first.
    void RestoreConsole(bool flush = true);

    zeLogFile m_ErrorsFile;
    zeLogFile m_LogFile;
    zeKeptFileStream m_CoutFile;
    // The regular file standard output goes into, by its full name, and the
    // file it is (device and node); an empty name while standard output is a
    // terminal, a pipe or a file without a name.
    std::string m_StdoutPath;
    bool m_bStdoutRegular = false;
    dev_t m_StdoutDevice = 0;
    ino_t m_StdoutNode = 0;
    // Standard output's reader is gone: nothing more is written there; the
    // console's (standard output before any SetStdout) is gone.
    bool m_bStdoutGone = false;
    bool m_bConsoleGone = false;
    std::streambuf* m_pRedirectedBuf;
    std::streambuf* m_pSavedBuf;
    // A duplicate of the C-level standard output's descriptor, taken at the
    // first redirection; -1 while standard output was never redirected.
    int m_SavedStdoutFd;

    long long m_FileLimit;
    std::chrono::milliseconds m_RepeatInterval;
    std::chrono::milliseconds m_QuickRepeat;
    // The recent lines, the most recent first, found by kind and text; the
    // bytes of their texts; when the lines were last looked over (TellDue).
    zeRecentList m_Recent;
    std::unordered_map<zeRecentKey, zeRecentList::iterator, zeRecentKeyHash> m_RecentIndex;
    std::size_t m_RecentBytes = 0;
    std::chrono::steady_clock::time_point m_RecentSwept;
    // The recent line written last, when nothing was written after it; a
    // repeat of it is folded whatever its count of writes.
    zeRecentLine* m_pLast;

    // Standard output's bound: lines a second and at once, the lines it may
    // still take (and when that was reckoned), the lines kept off since
    // their count was last written, and when that was.
    unsigned m_StdoutRate;
    unsigned m_StdoutBurst;
    double m_StdoutCredit;
    std::chrono::steady_clock::time_point m_StdoutFilled;
    long long m_StdoutDropped;
    long long m_TracesDropped = 0;
    std::chrono::steady_clock::time_point m_StdoutSecond;
    // The line being written passes standard output's bound (WarningShown).
    bool m_bStdoutShown = false;

    // The room standard output's lines wait in, and its bound; the room was
    // refused (no thread could be started) or ended (EndStdout).
    zeStdoutRoom* m_pRoom = nullptr;
    std::size_t m_RoomBytes = STDOUT_ROOM_BYTES;
    bool m_bRoomRefused = false;
    bool m_bRoomEnded = false;

public:
    // The log's own lock (not the process-wide one).
    zeLock m_Lock;
};
