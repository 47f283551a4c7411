// Everything the dbfmt command asks of the operating system, behind one
// plain interface; the rest of tools/ includes no system header.
//
// For an implementer on another system (system_posix.cpp is the POSIX one):
// - Paths are std::string in UTF-8, as the user typed them.  Convert them to
//   the system's own form (UTF-16 on Windows) inside these functions.
// - Every function that can fail returns an int error code: 0 for success,
//   else the system's own code (errno on POSIX, GetLastError() on Windows).
//   ErrorText() turns any such code into words for messages, and the codes
//   returned by the library's writers too (the same kind of code).
// - FileIdentity identifies a file whether it exists or not: two paths
//   name the same file exactly when their identities are equal (device and
//   inode on POSIX; volume serial and file index on Windows).
// - Temporary files are created exclusively (never over an existing file
//   or link) and are registered for removal: when the program is stopped
//   by an interrupt (SIGINT, SIGTERM, SIGHUP on POSIX; Ctrl+C, Ctrl+Break,
//   console close on Windows), the handler removes every registered file
//   and ends the process with status 128 + the signal's number (130, 143,
//   129).  The registry holds fixed storage only, so that the handler
//   neither allocates nor takes a lock.  A mapped input that another
//   program cuts short (SIGBUS on POSIX) removes them too, and ends the
//   process with status 1, as a bad input does, saying so.
// - Standard output is written in binary: no byte is changed on the way.
//   A closed pipe or a file size limit is an error code from the write
//   (SIGPIPE and SIGXFSZ are ignored), not the end of the process, so that
//   temporary files are still removed.
#ifndef DBFMT_COMMAND_SYSTEM_SYSTEM_H
#define DBFMT_COMMAND_SYSTEM_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace dbfmt_cli {
namespace sys {

// An error code in words: "No such file or directory".
std::string ErrorText(int code);
// The code for "there is no such file", as Inspect and RemoveFile give it.
bool IsNotFound(int code);
// The code for "out of disk space", which messages explain further.
bool IsDiskFull(int code);

// ---- Reading the input

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int Open(const std::string& path);
    void UseStandardInput();
    // Reads up to size bytes; got is 0 at the end of the input.
    int Read(char* buffer, std::size_t size, std::size_t& got);
    bool IsDirectory() const { return directory_; }
    // The size of a regular file, else 0 (a pipe, a terminal).
    std::uint64_t KnownSize() const { return size_; }

private:
    friend class MappableFile;
    std::intptr_t handle_ = -1;
    bool owned_ = false;
    bool directory_ = false;
    std::uint64_t size_ = 0;
};

// ---- Reading a file at offsets

// A regular file read where its bytes are needed, never whole: a memo
// file, of which only the blocks that records name are read.
class RandomAccessFile {
public:
    RandomAccessFile() = default;
    ~RandomAccessFile();
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;

    // Opens path, following links.  A folder, pipe, device or terminal is
    // not opened: regular is false (and 0 returned), so that no read waits
    // for a writer or runs without end.
    int Open(const std::string& path, bool& regular);
    // The size when opened.
    std::uint64_t Size() const { return size_; }
    // Reads up to size bytes at offset; got is 0 at the file's end.
    int ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) const;

private:
    std::intptr_t handle_ = -1;
    std::uint64_t size_ = 0;
};

// ---- Mapping the input
//
// The input's bytes are read where they lie in a private, copy-on-write
// mapping of its file, so that the command's memory does not grow with
// the input: the pages read come from the file, and only those written to
// (a cell ended in place) take memory of their own, until given back.

// One mapping of a whole file: its bytes, writable, the file unchanged by
// what is written.  Unmapped when destroyed.
class FileMapping {
public:
    FileMapping() = default;
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    // Gives back the memory of the whole pages before end, which the
    // reader has passed: they are not to be read again, or read as the
    // file's bytes (what was written over them lost).  Linux frees them
    // (madvise); elsewhere it does nothing.
    void Release(std::size_t end) const;

private:
    friend class MappableFile;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    [[maybe_unused]] std::intptr_t handle_ = -1;  // Windows: the file mapping object (POSIX needs none)
};

// A file kept open to be mapped, once or more: each mapping shows the
// file's own bytes, whatever was written over an earlier one.
class MappableFile {
public:
    MappableFile() = default;
    ~MappableFile();
    MappableFile(const MappableFile&) = delete;
    MappableFile& operator=(const MappableFile&) = delete;

    // The regular file that input reads, through a handle of its own; an
    // error code for any other input (a pipe, a terminal).
    int Adopt(const InputFile& input);
    // A new file of no name in the folder for temporary files (see
    // TemporaryFolder), removed by the system when it is closed or the
    // process ends, however it ends; filled with Append.
    int CreateUnnamed();
    int Append(const char* data, std::size_t size);
    // Reads up to size bytes at offset; got is 0 at the file's end.
    int ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) const;
    // The size when adopted, or the bytes appended.
    std::uint64_t Size() const { return size_; }
    // Maps the whole file into mapping (replacing what it held); an error
    // code where it cannot (an empty file, one too large for the address
    // space, a file system without mappings): the caller reads the file
    // instead.
    int Map(FileMapping& mapping) const;

private:
    std::intptr_t handle_ = -1;
    std::uint64_t size_ = 0;
};

// ---- Paths and files

struct PathInfo {
    bool exists = false;
    bool regular = false;    // a regular file (not a folder, pipe or device)
    bool directory = false;  // a folder
};
// Follows symbolic links.  A missing file is no error: exists is false.
int Inspect(const std::string& path, PathInfo& info);

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::string missing_name;  // for a missing file: its name, beside its folder's identity

    bool operator==(const FileIdentity& other) const {
        return device == other.device && file == other.file && missing_name == other.missing_name;
    }
};
// After following symbolic links; a missing file is identified by its
// folder and name.
int Identify(const std::string& path, FileIdentity& identity);

// The regular file that standard input reads; an error code when it reads
// none (a pipe, a terminal, a device that outputs may name too).
int IdentifyStandardInput(FileIdentity& identity);

// ---- Names that differ in the case of their letters alone
//
// Whether a and b, after symbolic links, name entries of one folder whose
// names are equal but for the case of their letters (ASCII letters on
// POSIX, the system's own folding on Windows), whether the entries exist
// or not: one file where the file system folds case (Windows, a FAT or
// case-folding drive, macOS), and on any system the name a reader that
// looks for a file under either case takes.  False where a folder cannot
// be identified.
bool SameNameButCase(const std::string& a, const std::string& b);

// The path that a chain of symbolic links ends at (path itself when it is
// no link); the end need not exist.
int ResolveLinks(const std::string& path, std::string& target);

// Creates a new empty file beside path (same folder) with a name of its
// own, registered for removal on an interrupt.
int CreateTemporaryBeside(const std::string& path, std::string& temporary);
// Creates a new empty file in the system's folder for temporary files,
// registered for removal on an interrupt.
int CreateTemporaryFile(std::string& temporary);
// That folder and the variable that sets it, for messages: "/tmp (TMPDIR)".
std::string TemporaryFolder();
const char* TemporaryFolderVariable();
// Makes a second name (a hard link) for an existing file.
int LinkFile(const std::string& existing, const std::string& new_name);
// Renames from to to, replacing to in one step when it exists.
int ReplaceFile(const std::string& from, const std::string& to);
int RemoveFile(const std::string& path);
// Gives the file to the mode of the file from and, where the process may,
// its owner and group (a set-user or set-group bit only with them).  Where
// the system has no such modes, does nothing.
int CopyModeAndOwner(const std::string& from, const std::string& to);
// Writes size bytes at offset into an existing file, changing nothing else.
int OverwriteBytes(const std::string& path, std::uint64_t offset, const void* data, std::size_t size);
// Creates or truncates path and writes text into it.
int WriteWholeFile(const std::string& path, const std::string& text);
// Writes the bytes of the file from into to (opened for writing, created
// when missing): for outputs that are no regular file, such as a pipe or
// a terminal.
int CopyFileInto(const std::string& from, const std::string& to);

// The descriptor that an output path names, after links: 1 for
// /dev/stdout, N for /dev/fd/N or /proc/self/fd/N, and so on; -1 for a path
// that names none (and always on systems without such paths).  Such an
// output is written to the descriptor itself, where it points, never
// replaced.
int OutputDescriptor(const std::string& path);
// Writes the bytes of the file from to the process's descriptor.
int CopyFileToDescriptor(const std::string& from, int descriptor);

// ---- Standard streams

bool StandardErrorIsTerminal();
// On a terminal standard error: blanks the line the cursor is on and moves
// the cursor to its start.
void ClearTerminalLine();
int WriteStandardOutput(const char* data, std::size_t size);
// Writes the bytes of the file from to standard output.
int CopyFileToStandardOutput(const std::string& from);

// ---- Interrupts and the files they remove

// Installs the handlers described above; call once, early.
void InstallInterruptHandlers();
// Adds path to the files an interrupt removes; false when the registry is
// full (then the caller removes the file and gives up).
bool RegisterForRemoval(const std::string& path);
void UnregisterForRemoval(const std::string& path);
// Removes every registered file now and empties the registry.
void RemoveRegisteredFiles();
// While held, interrupts wait: the renames that put files in place run
// under it, so that an interrupt finds either none or all of them done.
void HoldInterrupts();
void ReleaseInterrupts();

// Calls start, which starts threads, with the interrupts blocked in the
// calling thread, and then sets its mask back: the threads started begin
// with them blocked, so that only the calling (main) thread takes them,
// and its handler ends the process, threads and all.  Windows runs the
// console's handler on a thread of its own: nothing is blocked there.
void StartThreadsWithoutInterrupts(const std::function<void()>& start);

// Asks the system to back the memory at data, not yet touched, with large
// pages where it can: a buffer of tens of megabytes then costs a few page
// faults instead of thousands.  Only a hint; nothing when not supported.
void AdviseLargePages(void* data, std::size_t size);

}  // namespace sys
}  // namespace dbfmt_cli

#endif
