// The descriptors the system keeps: every file, socket and pipe it opens
// for itself is close-on-exec, so that a program a script starts (and that
// may outlive the show) holds none of them, and never lands on standard
// input, output or error (0, 1, 2), so that a descriptor the show was
// started without is never taken for one of them.
//
// Each function here returns the kept descriptor, or -1 with errno set
// (nothing is left open then).
#pragma once

#include <cstddef>
#include <ios>
#include <ostream>
#include <streambuf>
#include <string>

#include <sys/types.h>

// The lowest descriptor the system keeps for itself: the one after standard
// error's.
const int ZE_LOWEST_KEPT = 3;

// Keeps fd: moved to the lowest free descriptor from lowest on when it is
// below (the original closed), close-on-exec in either case. A failure
// closes fd too.
int zeKeepAbove(int fd, int lowest = ZE_LOWEST_KEPT);

// A copy of fd, numbered lowest or above and close-on-exec (fd stays as it
// is): the copy of standard output that the log keeps.
int zeCopyKept(int fd, int lowest = ZE_LOWEST_KEPT);

// open(2), the descriptor kept (flags: as open takes them; O_CLOEXEC is
// added).
int zeOpenKept(const char* path, int flags, mode_t mode = 0);

// socket(2), the descriptor kept.
int zeSocketKept(int domain, int type, int protocol);

// pipe(2), both ends kept, with the file status flags given (O_NONBLOCK);
// 0, or -1 with errno set and fds untouched.
int zePipeKept(int fds[2], int flags = 0);

// Marks a descriptor another library opened for the system close-on-exec
// (a socket of the network library's, whose number it keeps); 0, or -1 with
// errno set.
int zeMarkCloseOnExec(int fd);

// Puts /dev/null on each of standard input, output and error that is not
// open, so that nothing opened after lands there. The programs call it first
// thing.
void zeFillStandardDescriptors();

// Marks every open descriptor from lowest on close-on-exec: what a library
// opened without it goes no further than the process either. Called before
// the system starts a program.
void zeCloseOnExecAbove(int lowest = ZE_LOWEST_KEPT);

// A file's bytes out, as an std::filebuf writes them (buffered, written at
// sync, flush and close), through a kept descriptor.
class zeKeptFileBuf : public std::streambuf
{
public:
    zeKeptFileBuf();
    ~zeKeptFileBuf() override;
    zeKeptFileBuf(const zeKeptFileBuf&) = delete;
    zeKeptFileBuf& operator=(const zeKeptFileBuf&) = delete;

    // Opens the file for writing, created when missing: emptied
    // (std::ios::trunc, or no std::ios::app) or appended to (std::ios::app);
    // false when it is open already or cannot be opened.
    bool Open(const std::string& path, std::ios::openmode mode);
    bool IsOpen() const { return m_Fd >= 0; }
    // Writes what it holds and closes the file; false when a write or the
    // close failed, or it was not open.
    bool Close();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    // Writes the bytes held; false on a write error.
    bool WriteHeld();
    // Writes all of the bytes; false on a write error.
    bool WriteAll(const char* s, std::size_t n);

    static const std::size_t BUFFER_BYTES = 8192;
    int m_Fd;
    char m_Buffer[BUFFER_BYTES];
};

// A file written as an std::ofstream is, through a kept descriptor.
class zeKeptFileStream : public std::ostream
{
public:
    zeKeptFileStream();

    // As zeKeptFileBuf's; a failure sets the stream's failbit, a success
    // clears its state.
    void Open(const std::string& path, std::ios::openmode mode);
    bool IsOpen() const { return m_Buf.IsOpen(); }
    void Close();
    zeKeptFileBuf* rdbuf() { return &m_Buf; }

private:
    zeKeptFileBuf m_Buf;
};
