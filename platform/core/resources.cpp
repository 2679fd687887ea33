/*
 * Builds templates and pictures on first request, keeps them by path, and can paint pictures early
 * on a second thread. PaintAhead gives each chosen picture a slot shared with one job; Pixels and
 * Painter::Run then settle under the slot's mutex who paints, and the other side skips the picture
 * or waits for it. PaintAhead looks only among pictures already added whole or loaded, so a path
 * whose builder has not run yet is passed over. The destructor joins the thread.
 */
#include "platform/core/resources.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/log.hpp"

namespace rb {

// The state goes from waiting through painting and painted to taken, or straight from waiting to
// taken when Pixels gets there first. The mutex guards both the state and the pixels.
struct PaintedAhead {
    enum class State { waiting, painting, painted, taken };
    std::mutex mutex;
    std::condition_variable painted;
    State state = State::waiting;
    std::vector<std::uint32_t> pixels;
};

const std::vector<std::uint32_t>& Picture::Pixels() const {
    if (!pixels.empty() || !paint) return pixels;
    if (ahead) {
        std::unique_lock lock(ahead->mutex);
        if (ahead->state == PaintedAhead::State::waiting) {
            // Not begun: painted here, as if it had never been on the list.
            ahead->state = PaintedAhead::State::taken;
        } else {
            // The condition is tested before sleeping, so a notification sent before this line is
            // not missed.
            ahead->painted.wait(lock, [this] { return ahead->state == PaintedAhead::State::painted; });
            ahead->state = PaintedAhead::State::taken;
            pixels = std::move(ahead->pixels);
        }
        // Unlocked before the share is dropped, since the lock must not outlive the mutex inside
        // the slot.
        lock.unlock();
        ahead.reset();
        if (!pixels.empty()) return pixels;
    }
    pixels = paint();
    return pixels;
}

struct ResourceStore::Painter {
    struct Job {
        std::shared_ptr<PaintedAhead> slot;
        std::function<std::vector<std::uint32_t>()> paint;
    };
    std::vector<Job> jobs;
    std::atomic<bool> stopping{false};
    std::thread thread;

    void Run() {
        for (Job& job : jobs) {
            // Tested between pictures only: the destructor's join still waits for the one being
            // painted.
            if (stopping.load(std::memory_order_relaxed)) return;
            {
                const std::lock_guard lock(job.slot->mutex);
                if (job.slot->state != PaintedAhead::State::waiting) continue;
                job.slot->state = PaintedAhead::State::painting;
            }
            std::vector<std::uint32_t> pixels = job.paint();
            {
                const std::lock_guard lock(job.slot->mutex);
                job.slot->pixels = std::move(pixels);
                job.slot->state = PaintedAhead::State::painted;
            }
            job.slot->painted.notify_all();
        }
    }
};

ResourceStore::ResourceStore() = default;

ResourceStore::~ResourceStore() {
    if (!painter) return;
    painter->stopping = true;
    painter->thread.join();
}

void ResourceStore::PaintAhead(const std::vector<std::string>& paths) {
    if (painter) return;
    painter = std::make_unique<Painter>();
    for (const std::string& path : paths) {
        const auto found = pictures.find(path);
        if (found == pictures.end()) continue;
        const std::unique_ptr<Picture>& picture = found->second;
        if (!picture->paint || !picture->pixels.empty() || picture->ahead) continue;
        picture->ahead = std::make_shared<PaintedAhead>();
        // The job has its own copy of the paint function and a share of the slot, so replacing the
        // picture in the map does not pull them from under the thread.
        painter->jobs.push_back({picture->ahead, picture->paint});
    }
    // Started once the list is complete, as Run walks jobs without a lock.
    painter->thread = std::thread([p = painter.get()] { p->Run(); });
}

void ResourceStore::AddTemplate(const std::string& path, std::function<void(GameObject&)> build) {
    builders[path] = std::move(build);
}

const GameObject* ResourceStore::Template(const std::string& path) {
    if (const auto it = built.find(path); it != built.end()) return it->second;
    const auto builder = builders.find(path);
    if (builder == builders.end()) {
        Log::Error("no template at the resource path \"" + path + "\"");
        return nullptr;
    }
    GameObject& original = holder.CreateObject(path);
    builder->second(original);
    // Recorded after the builder returns, so a builder must not ask for its own path: it would be
    // started again without end.
    built[path] = &original;
    return &original;
}

void ResourceStore::AddPicture(Picture picture) {
    std::string path = picture.path;
    // A path is kept in one of the two maps, and the latest registration wins.
    pictureBuilders.erase(path);
    pictures[path] = std::make_unique<Picture>(std::move(picture));
}

void ResourceStore::AddPicture(const std::string& path, std::function<Picture()> build) {
    pictures.erase(path);
    pictureBuilders[path] = std::move(build);
}

const Picture* ResourceStore::LoadPicture(const std::string& path) const {
    if (const auto it = pictures.find(path); it != pictures.end()) return it->second.get();
    if (const auto it = pictureBuilders.find(path); it != pictureBuilders.end()) {
        Picture picture = it->second();
        picture.path = path;
        pictureBuilders.erase(it);
        return pictures.emplace(path, std::make_unique<Picture>(std::move(picture))).first->second.get();
    }
    Log::Error("no picture at the resource path \"" + path + "\"");
    return nullptr;
}

}  // namespace rb
