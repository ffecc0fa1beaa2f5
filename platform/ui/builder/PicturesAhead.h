#pragma once
// Decodes the pictures of a layout on a thread of its own while the rest of the window is
// built: the background bitmap alone takes milliseconds to decode, and nothing but painting
// needs it. Each picture is handed to its control, in the order the layout names them, when
// the build calls finish(); a picture that cannot be read fails the build there, before any
// fault found later in the layout, as it would have when decoded in place.

#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/picture/TPicture.h"

class TImage;

namespace builder {

// The picture file `file` of `folder` read as the layout stores it (the file wrapped in a block
// of `kind`). Throws EReadError when the file cannot be opened and EInvalidGraphic when its
// data is not a valid picture of that kind.
TPicture readPictureFile(const QString& folder, const std::string& file, const std::string& kind);

class PicturesAhead {
public:
    // Where a failed picture was named: the line and property of the layout.
    struct Failure {
        int line = 0;
        std::string property;
        std::exception_ptr error;
    };

    PicturesAhead() = default;
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    // Starts reading the picture file `file` of `folder` for `image`, named on `line` by
    // `property`. The image must outlive finish().
    void add(TImage& image, const QString& folder, const std::string& file, const std::string& kind,
             int line, const std::string& property);

    // Waits for every picture and hands each to its image, in the order added. At the first
    // failure, `fail` is called with it (and must throw); the pictures after it are dropped.
    void finish(const std::function<void(const Failure&)>& fail);

private:
    struct Job {
        TImage* image;
        QString folder;
        std::string file;
        std::string kind;
        Failure where;
        TPicture picture;
    };

    void work();
    // Reads the first picture no thread has taken, with `lock` released meanwhile; false when
    // every picture is taken.
    bool readNext(std::unique_lock<std::mutex>& lock);
    void stop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Job> jobs_;   // guarded by mutex_ (the worker fills in each job's result)
    std::size_t next_ = 0;    // the first job not yet taken by the worker; guarded by mutex_
    bool closed_ = false;     // no more jobs; guarded by mutex_
    bool begun_ = false;      // the worker has begun; guarded by mutex_
    bool calledOff_ = false;  // the worker must not begin; guarded by mutex_
    std::thread worker_;
};

}  // namespace builder
