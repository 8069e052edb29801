/*
 * Carries jobs from the calling thread to a single worker and their results back. save() and
 * savePicture() build a Job, enqueue() queues it, work() passes it to run() and puts the outcome
 * in done_, and poll() gives the outcomes to their handlers on the caller's thread. mutex_ guards
 * queue_, done_, unreported_ and stopping_, and is not held while a job or a handler runs.
 */
#include "runtime/native/output/BackgroundSaveDialog.h"

namespace runtime::native::output {

using runtime::output::SaveResult;

BackgroundSaveDialog::BackgroundSaveDialog(std::shared_ptr<runtime::output::SaveDialog> writer)
    : writer_(std::move(writer)) {}

BackgroundSaveDialog::~BackgroundSaveDialog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The worker empties the queue before it stops.
  if (worker_.joinable()) worker_.join();
}

SaveResult BackgroundSaveDialog::save(const std::vector<std::uint8_t>& bytes, const std::string& proposedName) {
  Job job;
  job.bytes = bytes;
  job.name = proposedName;
  return enqueue(std::move(job));
}

SaveResult BackgroundSaveDialog::savePicture(runtime::output::PictureData picture, int quality,
                                             const std::shared_ptr<runtime::output::JpegEncoder>& encoder,
                                             const std::string& proposedName) {
  if (!encoder) return SaveResult::failed("no JPEG encoder is installed");
  Job job;
  job.name = proposedName;
  // The writer's thread never calls into the renderer's backend.
  picture.readOver();
  job.picture = std::move(picture);
  job.encoder = encoder;
  job.quality = quality;
  return enqueue(std::move(job));
}

SaveResult BackgroundSaveDialog::enqueue(Job job) {
  if (!writer_) return SaveResult::failed("saving is not available here");
  job.onFinished = finishHandler();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    ++unreported_;
    // The first job starts the thread, so a dialog that saves nothing has none. The new thread
    // waits for mutex_ until this block ends.
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  changed_.notify_all();
  return SaveResult::pending();
}

SaveResult BackgroundSaveDialog::run(Job& job) {
  try {
    if (job.encoder) {
      runtime::output::JpegResult jpeg = job.encoder->encode(job.picture.view(), job.quality);
      if (!jpeg.ok()) return SaveResult::failed(jpeg.error);
      job.bytes = std::move(jpeg.bytes);
    }
    return writer_->save(job.bytes, job.name);
  } catch (const std::exception& e) {
    // An exception that left the thread function would end the program through std::terminate, so
    // it becomes a failed result.
    return SaveResult::failed(e.what());
  }
}

void BackgroundSaveDialog::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    SaveResult result = run(job);
    lock.lock();
    done_.push_back({std::move(job.onFinished), std::move(result)});
  }
}

void BackgroundSaveDialog::poll() {
  std::vector<Ended> ended;
  {
    std::lock_guard lock(mutex_);
    ended.swap(done_);
    // Lowered here and not when the worker finishes, so busy() stays true until the end is
    // collected. With 3 asked and 2 done, 1 remains.
    unreported_ -= ended.size();
  }
  for (const Ended& end : ended) finished(end.onFinished, end.result);
}

bool BackgroundSaveDialog::busy() const {
  std::lock_guard lock(mutex_);
  return unreported_ > 0;
}

}  // namespace runtime::native::output
