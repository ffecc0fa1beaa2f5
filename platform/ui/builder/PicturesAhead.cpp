#include "platform/ui/builder/PicturesAhead.h"

#include <QFile>
#include <utility>

#include "platform/ui/base/Exceptions.h"
#include "platform/ui/controls/TImage.h"

namespace builder {

TPicture readPictureFile(const QString& folder, const std::string& name, const std::string& kind) {
    QFile file(folder + "/" + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) throw EReadError("picture file " + name + " not found");
    // Resources and plain files can be mapped; only the block is a copy.
    const qint64 size = file.size();
    const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray data = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped),
                                                             static_cast<qsizetype>(size))
                                   : file.readAll();
    TPicture picture;
    picture.LoadFromBlock(TPicture::makeBlock(kind, data));
    return picture;
}

PicturesAhead::~PicturesAhead() {
    stop();
}

void PicturesAhead::add(TImage& image, const QString& folder, const std::string& file,
                        const std::string& kind, int line, const std::string& property) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({&image, folder, file, kind, {line, property, nullptr}, {}});
    }
    wake_.notify_one();
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
}

void PicturesAhead::work() {
    std::unique_lock lock(mutex_);
    if (calledOff_) return;
    begun_ = true;
    for (;;) {
        wake_.wait(lock, [this] { return closed_ || next_ < jobs_.size(); });
        if (!readNext(lock)) return;  // closed, and every job taken
    }
}

bool PicturesAhead::readNext(std::unique_lock<std::mutex>& lock) {
    if (next_ == jobs_.size()) return false;
    const std::size_t index = next_++;
    const QString folder = jobs_[index].folder;
    const std::string file = jobs_[index].file;
    const std::string kind = jobs_[index].kind;
    lock.unlock();
    TPicture picture;
    std::exception_ptr error;
    try {
        picture = readPictureFile(folder, file, kind);
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    // The vector may have grown meanwhile; the job is found again by its index.
    jobs_[index].picture = std::move(picture);
    jobs_[index].where.error = error;
    return true;
}

void PicturesAhead::stop() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void PicturesAhead::finish(const std::function<void(const Failure&)>& fail) {
    // A worker that has not begun is called off and the pictures are read here: on a busy
    // machine it may not have been given a processor yet, and the window would wait for it. One
    // that has begun is waited for, so that two threads never decode at once: they would meet
    // in the toolkit's image readers, whose locks the thread checker cannot see.
    {
        std::unique_lock lock(mutex_);
        if (!begun_) {
            calledOff_ = true;
            while (readNext(lock)) {
            }
        }
    }
    stop();
    std::vector<Job> jobs = std::move(jobs_);
    jobs_.clear();
    next_ = 0;
    closed_ = false;
    begun_ = false;
    calledOff_ = false;
    for (Job& job : jobs) {
        if (job.where.error) fail(job.where);
        job.image->SetPicture(std::move(job.picture));
    }
}

}  // namespace builder
