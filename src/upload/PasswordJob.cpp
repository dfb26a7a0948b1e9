/*
 * Run makes the single store call chosen at construction, keeps a read's answer in Found_, and
 * stores an Error's message in Problem_ instead of letting it leave the job.
 */
#include "PasswordJob.h"

#include "Errors.h"

namespace picturon {

void PasswordJob::Run(const std::function<void(int percent)>&) {
    try {
        switch (Action_) {
        case Action::Read:
            Found_ = Store_.Read(GalleryId_);
            break;
        case Action::Write:
            Store_.Write(GalleryId_, Password_);
            break;
        case Action::Delete:
            Store_.Delete(GalleryId_);
            break;
        }
    } catch (const Error& e) {
        Problem_ = e.what();
    }
}

} // namespace picturon
