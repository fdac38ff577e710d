// A message queue for the calling thread for a moment (a modal question asked from a thread that
// has none): made when the thread has no queue, and undone, anchor block and all, when the guard
// ends. A thread that already has an anchor block or a queue keeps them as they were.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

class TemporaryQueue {
  public:
    TemporaryQueue();
    ~TemporaryQueue();
    TemporaryQueue(const TemporaryQueue&) = delete;
    TemporaryQueue& operator=(const TemporaryQueue&) = delete;

  private:
    HAB ownHab_ = 0;  // only when the guard made the anchor block
    HMQ ownQueue_ = 0;
};

}  // namespace kelvo
