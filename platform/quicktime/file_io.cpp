// Files through the C runtime, the same calls on Windows and elsewhere.
// Offsets stay within a long, which every C runtime seeks.
#include "platform/quicktime/file_io.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <map>
#include <vector>

#include "platform/quicktime/movie_files.h"
#include "platform/quicktime/standin_files.h"

namespace qtmodel {

namespace {

// Larger movie atoms are not read: no movie of the stand-in comes near.
constexpr uint64_t kMostMovieAtom = 64u << 20;
constexpr long kMostFile = 0x7FFFFFFF;
constexpr int16_t kMostFileRef = 0x7FFF;
// References are handed out from here on, a stride apart, so that a caller
// that guesses one (the lowest free number, say) is found out.
constexpr int16_t kFirstFileRef = 0x29;
// The first references are 41, 60 and 79, as long as these numbers are free.
constexpr int16_t kFileRefStride = 0x13;

// Owns the open C streams. Creator codes live only here, in memory, keyed by the path exactly as
// it was given; nothing of them is written to disk.
struct FileState {
    std::map<int16_t, OpenFile> open;
    int16_t nextRef = kFirstFileRef;
    std::map<std::string, OSType> creators;
};

FileState &state() {
    static FileState s;
    return s;
}

// Translates errno values to QuickTime errors; whatever is not listed becomes kQTIoErr.
int32_t ErrorOf(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return kQTFnfErr;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return kQTPermErr;
        case EEXIST: return kQTDupFNErr;
        case ENOSPC:
        case EFBIG: return kQTDskFulErr;
        case EMFILE:
        case ENFILE: return kQTTmfoErr;
    }
    return kQTIoErr;
}

// Call it straight after the failing call, since a later C runtime call may change errno.
int32_t LastFileError() { return ErrorOf(errno); }

// The file's size, or -1 when it cannot be told within a long.
long SizeOf(std::FILE *f) {
    // Leaves the position at the end of the file, so callers seek before they read or write.
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    return std::ftell(f);
}

// Zero bytes count as written without touching the pointer, which may be null for an empty vector.
bool WriteAll(std::FILE *f, const uint8_t *bytes, size_t n) { return n == 0 || std::fwrite(bytes, 1, n, f) == n; }

// The data fork's movie atom among the file's top-level atoms: its offset,
// or -1 when none comes before the end or before bytes that are not atoms.
// False when the file cannot be read.
bool FindMovieAtom(std::FILE *f, long &offset, uint64_t &size) {
    offset = -1;
    long end = SizeOf(f);
    if (end < 0) return false;
    long at = 0;
    // Eight bytes are the least an atom header takes; a shorter tail ends the search without an
    // error.
    while (end - at >= 8) {
        uint8_t header[16];
        if (std::fseek(f, at, SEEK_SET) != 0) return false;
        // Near the end fewer than 16 bytes may arrive, so the header reader is told how many there
        // are.
        size_t n = std::fread(header, 1, sizeof header, f);
        qtfile::AtomHeader h;
        // Bytes that are no atom end the search as not found, with the offset still -1, rather
        // than as a read error.
        if (!qtfile::ReadAtomHeader(header, n, static_cast<uint64_t>(end - at), h)) return true;
        if (h.type == qtfile::kMovieAtom) {
            offset = at;
            size = h.size;
            return true;
        }
        // Steps over the whole atom, contents included: one of 108 bytes at 0 leads to 108.
        at += static_cast<long>(h.size);
    }
    return true;
}

}  // namespace

bool Exists(const std::string &path, bool *directory) {
    struct stat info;
    // Any failure of stat counts as absent and leaves the directory flag untouched, so callers set
    // it to false first.
    if (stat(path.c_str(), &info) != 0) return false;
    if (directory) *directory = S_ISDIR(info.st_mode);
    return true;
}

int32_t CreateEmptyFile(const std::string &path, bool replace, OSType creator) {
    bool directory = false;
    if (Exists(path, &directory)) {
        if (!replace) return kQTDupFNErr;
        if (directory) return kQTPermErr;  // never a folder, empty or not
        if (std::remove(path.c_str()) != 0) return LastFileError();
        // The old creator goes with the old file; if the new one cannot be made, no stale code
        // remains.
        state().creators.erase(path);
    }
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return LastFileError();
    state().creators[path] = creator;
    return std::fclose(f) == 0 ? int32_t(kQTNoErr) : int32_t(kQTIoErr);
}

int32_t OpenFileRef(const std::string &path, bool writable, int16_t &ref) {
    bool directory = false;
    if (Exists(path, &directory) && directory) return kQTPermErr;
    int16_t free = state().nextRef;
    // Looks for a free number upwards from nextRef, going from 0x7FFF back to 1, so 0 and negative
    // references are never handed out. It gives up once every number has been tried.
    for (int tried = 1; state().open.count(free); ++tried) {
        if (tried == kMostFileRef) return kQTTmfoErr;
        free = free == kMostFileRef ? 1 : static_cast<int16_t>(free + 1);
    }
    // Mode r+b keeps the contents and does not create a missing file, which then fails as not
    // found.
    std::FILE *f = std::fopen(path.c_str(), writable ? "r+b" : "rb");
    if (!f) return LastFileError();
    state().open[free] = OpenFile{path, f, writable};
    ref = free;
    // Compared before adding, so the sum cannot pass 0x7FFF: after 32748 comes 32767, after 32749
    // comes 1.
    state().nextRef = free > kMostFileRef - kFileRefStride ? 1 : static_cast<int16_t>(free + kFileRefStride);
    return kQTNoErr;
}

int32_t CloseFileRef(int16_t ref) {
    auto it = state().open.find(ref);
    if (it == state().open.end()) return kQTRfNumErr;
    int closed = std::fclose(it->second.file);
    // The reference goes even when fclose reports an error, because the stream cannot be used
    // after it.
    state().open.erase(it);
    return closed == 0 ? int32_t(kQTNoErr) : int32_t(kQTIoErr);
}

// The pointer leads into the map and holds until this reference is closed; opening or closing
// others does not move it.
OpenFile *FileOf(int16_t ref) {
    auto it = state().open.find(ref);
    return it == state().open.end() ? nullptr : &it->second;
}

int32_t OpenFileCount() { return static_cast<int32_t>(state().open.size()); }

// Creator codes survive this; ForgetCreators drops them.
void CloseAllFiles() {
    for (auto &item : state().open) std::fclose(item.second.file);
    state().open.clear();
    state().nextRef = kFirstFileRef;
}

OSType CreatorOf(const std::string &path) {
    auto it = state().creators.find(path);
    return it == state().creators.end() ? 0 : it->second;
}

void ForgetCreators() { state().creators.clear(); }

int32_t PutMovieInDataFork(OpenFile &file, const Movie &movie, bool mustReplace) {
    if (!file.writable) return kQTWrPermErr;
    qtfile::MovieImage image;
    if (!ReferenceImage(movie, image)) return kQTDskFulErr;
    std::vector<uint8_t> atom = qtfile::MovieAtom(image);
    long old = -1;
    uint64_t oldSize = 0;
    if (!FindMovieAtom(file.file, old, oldSize)) return kQTIoErr;
    // Up to here the file has only been read, so these failures leave its contents as they were.
    if (old < 0 && mustReplace) return kQTResNotFound;
    long end = SizeOf(file.file);
    if (end < 0) return kQTIoErr;
    if (static_cast<uint64_t>(end) + atom.size() > static_cast<uint64_t>(kMostFile)) return kQTDskFulErr;
    static const uint8_t kFree[4] = {'f', 'r', 'e', 'e'};
    // Only the type field, four bytes into the atom, is overwritten. Its size stays, so a later
    // search still steps over it: an old movie at 1000 of 500 bytes becomes free space and the
    // search goes on at 1500.
    if (old >= 0 && (std::fseek(file.file, old + 4, SEEK_SET) != 0 || !WriteAll(file.file, kFree, 4)))
        return LastFileError();
    // The new atom goes at the end measured before any write. The seek is also what C requires
    // when a stream turns from reading to writing, and the flush lets another stream on the same
    // file see the movie.
    if (std::fseek(file.file, end, SEEK_SET) != 0 || !WriteAll(file.file, atom.data(), atom.size()) ||
        std::fflush(file.file) != 0)
        return LastFileError();
    return kQTNoErr;
}

int32_t WriteFlattenedFile(const std::string &path, const Movie &movie) {
    const uint32_t kHeader = 8;
    qtfile::MovieImage reference, flat;
    uint32_t dataSize = 0;
    if (!ReferenceImage(movie, reference) || !SelfContainedImage(reference, kHeader, flat, dataSize))
        return kQTDskFulErr;
    std::vector<uint8_t> atom = qtfile::MovieAtom(flat);
    // Summed in 64 bits so that it cannot wrap. Passing this check also means that the 32-bit
    // mdatSize below holds its value.
    if (uint64_t(kHeader) + dataSize + atom.size() > static_cast<uint64_t>(kMostFile)) return kQTDskFulErr;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return LastFileError();
    const uint32_t mdatSize = kHeader + dataSize;
    // The size counts the header itself and is stored high byte first: 1000 bytes of data give
    // 1008, written as 00 00 03 F0.
    const uint8_t header[8] = {uint8_t(mdatSize >> 24), uint8_t(mdatSize >> 16), uint8_t(mdatSize >> 8),
                               uint8_t(mdatSize), 'm', 'd', 'a', 't'};
    bool written = WriteAll(f, header, sizeof header) &&
                   WriteMediaData(reference, [f](const uint8_t *p, size_t n) { return WriteAll(f, p, n); }) &&
                   WriteAll(f, atom.data(), atom.size());
    // Reads errno before fclose can change it; a failure to close is reported only when the writes
    // succeeded.
    int32_t error = written ? int32_t(kQTNoErr) : LastFileError();
    if (std::fclose(f) != 0 && error == kQTNoErr) error = kQTIoErr;
    return error;
}

Movie *ReadMovieFile(const std::string &path, int32_t &error) {
    bool directory = false;
    if (Exists(path, &directory) && directory) {
        error = kQTPermErr;
        return nullptr;
    }
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = LastFileError();
        return nullptr;
    }
    Movie *movie = nullptr;
    long at = -1;
    uint64_t size = 0;
    std::vector<uint8_t> atom;
    qtfile::MovieImage image;
    if (!FindMovieAtom(f, at, size)) {
        error = kQTIoErr;
    } else if (at < 0) {
        error = kQTNoMovieFound;
    } else if (size > kMostMovieAtom) {
        error = kQTBadPublicMovieAtom;
    } else {
        // The size was checked against the limit first, so a damaged header cannot ask for a huge
        // buffer.
        atom.resize(static_cast<size_t>(size));
        if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(atom.data(), 1, atom.size(), f) != atom.size())
            error = kQTIoErr;
        else if (!qtfile::ReadMovieAtom(atom.data(), atom.size(), image))
            error = kQTBadPublicMovieAtom;
        else
            movie = MovieOfImage(image,
                                 [f](uint32_t offset) {
                                     // Where long has 64 bits the cast gives the largest uint32_t
                                     // and this test never fires; where it has 32 bits, it refuses
                                     // offsets that fseek cannot take.
                                     if (offset > static_cast<uint32_t>(LONG_MAX) ||
                                         std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0)
                                         return -1;
                                     int c = std::fgetc(f);
                                     return c == EOF ? -1 : c;
                                 },
                                 error);
    }
    // Closed only now because the reader passed to MovieOfImage borrows this stream while the
    // movie is built.
    std::fclose(f);
    return movie;
}

}  // namespace qtmodel
