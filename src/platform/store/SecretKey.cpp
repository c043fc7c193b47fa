#include "platform/store/SecretKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Log.h"
#include "platform/store/DataDirectory.h"

namespace platform {
namespace {

static_assert(SecretKey::kSize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

// Reads up to size bytes; fewer only at the end of the file. -1 on an error.
ssize_t ReadFully(int fd, unsigned char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteFully(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void FailureLine(const std::string& what, const std::string& path, int error) {
    Log::Error("[Preferences] Cannot " + what + " the key file " + path + " (" +
               SystemErrorText(error) + "); the game will run without saving.");
}

}  // namespace

SecretKey::~SecretKey() {
    sodium_memzero(bytes_.data(), bytes_.size());
}

SecretKey::Outcome SecretKey::Load(const std::string& path) {
    // Non-blocking: a FIFO in its place must not stall the start.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            return Outcome::Missing;
        }
        if (errno == ELOOP) {
            return Outcome::Damaged;  // a link, which is never followed
        }
        FailureLine("open", path, errno);
        return Outcome::Failed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Outcome::Damaged;
    }
    // One byte more than a key, to tell a too-long file from a good one.
    std::array<unsigned char, kSize + 1> buffer{};
    ssize_t n = ReadFully(fd, buffer.data(), buffer.size());
    int error = errno;
    bool widened = (info.st_mode & 077) != 0;
    if (n == static_cast<ssize_t>(kSize) && widened && fchmod(fd, 0600) == 0) {
        Log::Warning("[Preferences] The key file " + path +
                     " could be read by others; it is now owner-only.");
    }
    close(fd);
    if (n < 0) {
        FailureLine("read", path, error);
        sodium_memzero(buffer.data(), buffer.size());
        return Outcome::Failed;
    }
    Outcome outcome = Outcome::Damaged;
    if (n == static_cast<ssize_t>(kSize)) {
        std::copy(buffer.begin(), buffer.begin() + kSize, bytes_.begin());
        outcome = Outcome::Loaded;
    }
    sodium_memzero(buffer.data(), buffer.size());
    return outcome;
}

bool SecretKey::Create(const std::string& path) {
    // O_EXCL: never overwrite a key another run made meanwhile, and never follow a planted link.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        FailureLine("create", path, errno);
        return false;
    }
    randombytes_buf(bytes_.data(), bytes_.size());
    // The umask can only narrow 0600, but say exactly what the file is.
    bool written =
        fchmod(fd, 0600) == 0 && WriteFully(fd, bytes_.data(), bytes_.size()) && fsync(fd) == 0;
    int error = errno;
    close(fd);
    if (!written) {
        // A half-written key must not be found next time; nothing was sealed with it yet.
        unlink(path.c_str());
        FailureLine("write", path, error);
        return false;
    }
    SyncDirectory(ParentDirectory(path));
    Log::Info("[Preferences] Made a new key file " + path + ".");
    return true;
}

}  // namespace platform
