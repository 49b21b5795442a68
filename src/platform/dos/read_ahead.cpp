// Reading entry statuses on helper threads, a bounded stretch ahead of a
// command's search. A listing or a command over many entries spends much of
// its time asking the host for each entry's status and stored bits, one
// call after the other; the calls of different entries are independent, so
// the other processors answer them while this one works with what is read.
#include "platform/dos/read_ahead.h"

#include <algorithm>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace dos::detail {

namespace {

// Directories large enough to pay for the helpers.
constexpr std::size_t ReadAheadFrom = 32;
constexpr std::size_t MaxPiece = 128;  // entries read as one piece of work
constexpr std::size_t Pieces = 8;      // pieces prepared ahead of the search
// ... and while the names get their DOS names, when the reading begins with
// them: the helpers then run that much ahead before the search comes.
constexpr std::size_t EarlyEntries = 16384;
// A status read longer ago than this is read again: a command may have
// stopped at a question meanwhile, and what the user or another program
// changed then must show.
constexpr std::chrono::milliseconds FreshFor{250};

using Clock = std::chrono::steady_clock;

enum PieceState { Free, Ready, Taken, Done };

struct Piece {
    std::atomic<int> state{Free};
    std::size_t first = 0;  // order position of its first entry
    std::size_t count = 0;
    Clock::time_point readAt;
    std::string names;  // the entries' host names, each ended by a NUL
    // Sized for the pieces of its directory: a walk through many small
    // directories keeps its reading small.
    std::vector<std::uint32_t> nameAt;
    std::vector<AheadStatus> out;
};

}  // namespace

class ReadAhead : public std::enable_shared_from_this<ReadAhead> {
public:
    ReadAhead(std::shared_ptr<const std::vector<std::uint32_t>> order, std::shared_ptr<const DirHandle> dir,
              const std::string& dirPath, bool early)
        : order_(std::move(order)),
          dir_(std::move(dir)),
          dirPath_(dirPath),
          // Small directories in small pieces, so that a helper has a share.
          pieceSize_(std::clamp<std::size_t>(order_->size() / (2 * Pieces), 8, MaxPiece)),
          pieceCount_((order_->size() + pieceSize_ - 1) / pieceSize_),
          ringSize_(std::min(pieceCount_, early ? std::max(Pieces, EarlyEntries / pieceSize_) : Pieces)),
          pieces_(new Piece[ringSize_]) {
        if (dirPath_.empty() || dirPath_.back() != '/') dirPath_ += '/';
        for (std::size_t i = 0; i < ringSize_; ++i) {
            pieces_[i].nameAt.resize(pieceSize_);
            pieces_[i].out.resize(pieceSize_);
        }
    }

    // Prepares the pieces not yet prepared before `end`.
    void prepareUpTo(const DirTable& t, std::size_t end) {
        while (prepared_ < end && prepared_ < pieceCount_) prepare(t, prepared_++);
    }
    void prepare(const DirTable& t, std::size_t index);
    const AheadStatus* at(const DirTable& t, std::size_t pos);
    // Reads a piece that is ready; false when another thread has it.
    bool work(Piece& piece);
    // The search is gone: pieces not begun are left alone.
    void stop() { stopped_.store(true, std::memory_order_relaxed); }

private:
    std::shared_ptr<const std::vector<std::uint32_t>> order_;
    std::shared_ptr<const DirHandle> dir_;
    std::string dirPath_;
    std::size_t pieceSize_, pieceCount_;
    std::size_t ringSize_;  // pieces prepared ahead of the search
    std::unique_ptr<Piece[]> pieces_;
    std::size_t current_ = 0;  // the piece the search is in
    std::size_t prepared_ = 0;  // pieces prepared so far
    std::mutex doneMutex_;
    std::condition_variable doneCv_;
    bool waiting_ = false;
    std::atomic<bool> stopped_{false};

    Piece& slot(std::size_t index) { return pieces_[index % ringSize_]; }
    void waitFor(Piece& piece);
    friend std::shared_ptr<ReadAhead> startReadAhead(const DirTable&, std::shared_ptr<const std::vector<std::uint32_t>>,
                                                     std::shared_ptr<const DirHandle>, const std::string&, bool);
};

namespace {

struct Work {
    std::shared_ptr<ReadAhead> owner;
    Piece* piece;
};

// The helper threads, one fewer than the processors (at most three), started
// with the first listing that reads ahead and kept for the run.
class Helpers {
public:
    explicit Helpers(unsigned n) {
        for (unsigned i = 0; i < n; ++i) std::thread([this] { run(); }).detach();
    }
    void post(Work w) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(w));
        }
        cv_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Work> queue_;

    [[noreturn]] void run() {
        for (;;) {
            Work w;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                cv_.wait(lock, [this] { return !queue_.empty(); });
                w = std::move(queue_.front());
                queue_.pop_front();
            }
            // A piece its search already read itself is passed over.
            w.owner->work(*w.piece);
        }
    }
};

// Null on a single processor, where a helper would only take turns with the
// search. Never destroyed: the threads wait on it until the process ends.
Helpers* helpers() {
    static Helpers* h = [] {
        const unsigned cpus = std::thread::hardware_concurrency();
        return cpus > 1 ? new Helpers(cpus - 1 < 3 ? cpus - 1 : 3) : nullptr;
    }();
    return h;
}

}  // namespace

bool ReadAhead::work(Piece& piece) {
    if (stopped_.load(std::memory_order_relaxed)) return false;
    int expected = Ready;
    if (!piece.state.compare_exchange_strong(expected, Taken, std::memory_order_acquire)) return false;
    piece.readAt = Clock::now();
    std::string path = dirPath_;
    const std::size_t dirLen = path.size();
    for (std::size_t i = 0; i < piece.count; ++i) {
        const char* leaf = piece.names.data() + piece.nameAt[i];
        AheadStatus& a = piece.out[i];
        a.statError = ::fstatat(dir_->fd, leaf, &a.st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
        if (a.statError || S_ISLNK(a.st.st_mode)) continue;  // a link's bits are read by the search
        path.resize(dirLen);
        path.append(leaf);
        a.stored = readStoredAt(dir_->fd, leaf, path.c_str());
    }
    piece.state.store(Done, std::memory_order_release);
    std::lock_guard<std::mutex> lock(doneMutex_);
    if (waiting_) doneCv_.notify_all();
    return true;
}

void ReadAhead::waitFor(Piece& piece) {
    std::unique_lock<std::mutex> lock(doneMutex_);
    waiting_ = true;
    doneCv_.wait(lock, [&] { return piece.state.load(std::memory_order_acquire) == Done; });
    waiting_ = false;
}

void ReadAhead::prepare(const DirTable& t, std::size_t index) {
    Piece& piece = slot(index);
    // The piece that held this place before may still wait for a helper,
    // or be read by one, when the search passed over all of its entries.
    for (;;) {
        int state = piece.state.load(std::memory_order_acquire);
        if (state == Taken) {
            waitFor(piece);
        } else if (state != Ready || piece.state.compare_exchange_strong(state, Free)) {
            break;
        }
    }
    const std::vector<std::uint32_t>& order = *order_;
    piece.first = index * pieceSize_;
    piece.count = std::min(pieceSize_, order.size() - piece.first);
    piece.names.clear();
    for (std::size_t i = 0; i < piece.count; ++i) {
        piece.nameAt[i] = static_cast<std::uint32_t>(piece.names.size());
        piece.names.append(t.hostName(order[piece.first + i]));
        piece.names.push_back('\0');
    }
    piece.state.store(Ready, std::memory_order_release);
    helpers()->post({shared_from_this(), &piece});
}

const AheadStatus* ReadAhead::at(const DirTable& t, std::size_t pos) {
    const std::size_t index = pos / pieceSize_;
    if (index >= prepared_) return nullptr;
    if (index != current_) {
        // The pieces before this one are done with: their places take the
        // next ones.
        current_ = index;
        prepareUpTo(t, index + ringSize_);
    }
    Piece& piece = slot(index);
    for (;;) {
        const int state = piece.state.load(std::memory_order_acquire);
        if (state == Done) break;
        if (state == Ready && work(piece)) break;
        // A helper is reading it: read a later piece meanwhile, or wait.
        bool worked = false;
        for (std::size_t later = index + 1; later < prepared_ && !worked; ++later) worked = work(slot(later));
        if (!worked) waitFor(piece);
    }
    if (Clock::now() - piece.readAt > FreshFor) return nullptr;
    return &piece.out[pos - piece.first];
}

std::shared_ptr<ReadAhead> startReadAhead(const DirTable& t, std::shared_ptr<const std::vector<std::uint32_t>> order,
                                          std::shared_ptr<const DirHandle> dir, const std::string& dirPath, bool early) {
    if (!readAheadPays(order->size())) return nullptr;
    auto r = std::make_shared<ReadAhead>(std::move(order), std::move(dir), dirPath, early);
    r->prepareUpTo(t, r->ringSize_);
    return r;
}

bool readAheadPays(std::size_t entries) { return entries >= ReadAheadFrom && helpers(); }

const AheadStatus* aheadAt(ReadAhead& r, const DirTable& t, std::size_t pos) { return r.at(t, pos); }

void stopReadAhead(ReadAhead& r) { r.stop(); }

}  // namespace dos::detail
