/*
 * A job channel with one Receiver and any number of Sender copies, all sharing one Channel whose
 * fields are read and written only under its mutex. Each Sender adds itself to the count on
 * construction and removes itself on destruction, waking the receiver when the count reaches zero.
 * recv blocks until a job arrives or no sender remains; close, which the Receiver's destructor
 * runs, makes every later send fail and discards the queued jobs.
 */
#include "worker/queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace quorvel::worker {

namespace detail {

struct Channel {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<Job> jobs;
  std::size_t senders = 0;
  bool receiver_alive = true;
};

}  // namespace detail

Sender::Sender(std::shared_ptr<detail::Channel> channel) : channel_(std::move(channel)) {
  std::lock_guard lock(channel_->mutex);
  ++channel_->senders;
}

Sender::Sender(const Sender& other) : Sender(other.channel_) {}

Sender::~Sender() {
  if (!channel_) return;  // moved from
  bool last = false;
  {
    std::lock_guard lock(channel_->mutex);
    last = --channel_->senders == 0;
  }
  // The one receiver is the only waiter: notify_one would do the same, and
  // no test could tell them apart.
  if (last) channel_->ready.notify_all();
}

// Moves from job only when it is queued; on false the caller still holds it.
bool Sender::send(Job& job) {
  {
    std::lock_guard lock(channel_->mutex);
    if (!channel_->receiver_alive) return false;
    channel_->jobs.push_back(std::move(job));
  }
  channel_->ready.notify_one();
  return true;
}

Receiver::Receiver(std::shared_ptr<detail::Channel> channel) : channel_(std::move(channel)) {}

Receiver::~Receiver() {
  if (channel_) close();
}

std::optional<Job> Receiver::recv() {
  std::unique_lock lock(channel_->mutex);
  // Waking on zero senders too lets recv return instead of waiting forever once the last Sender is
  // gone; jobs already queued are still handed out first.
  channel_->ready.wait(lock, [&] { return !channel_->jobs.empty() || channel_->senders == 0; });
  if (channel_->jobs.empty()) return std::nullopt;
  Job job = std::move(channel_->jobs.front());
  channel_->jobs.pop_front();
  return job;
}

std::optional<Job> Receiver::try_recv() {
  std::lock_guard lock(channel_->mutex);
  if (channel_->jobs.empty()) return std::nullopt;
  Job job = std::move(channel_->jobs.front());
  channel_->jobs.pop_front();
  return job;
}

void Receiver::close() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(channel_->mutex);
    channel_->receiver_alive = false;
    dropped.swap(channel_->jobs);
  }
  // The dropped requests are freed here, outside the lock.
}

std::pair<Sender, Receiver> make_channel() {
  auto channel = std::make_shared<detail::Channel>();
  return {Sender(channel), Receiver(channel)};
}

}  // namespace quorvel::worker
