// The playback record: one file per run of speakers, a line per event, written under a lock.
#include "kit/playback_record.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "host/kit.h"

namespace host::kit::detail {

namespace {

// The process-wide record. OpenRecord and CloseRecord count speakers, so the first open creates
// the file and the last close ends it. running mirrors whether file is set, which lets Record
// return without taking the lock when nothing is being recorded.
struct PlaybackRecord {
    std::mutex mutex;
    std::FILE* file = nullptr;  // guarded by mutex
    int speakers = 0;           // open speakers; guarded by mutex
    std::atomic<bool> running{false};
};

PlaybackRecord& TheRecord() {
    static PlaybackRecord record;
    return record;
}

const char* Word(RecordEvent event) {
    switch (event) {
        case RecordEvent::kOpen:
            return "open";
        case RecordEvent::kLoad:
            return "load";
        case RecordEvent::kPlay:
            return "play";
        case RecordEvent::kStop:
            return "stop";
        case RecordEvent::kEnd:
            return "end";
        case RecordEvent::kFree:
            return "free";
        case RecordEvent::kClose:
            return "close";
    }
    return "?";
}

}  // namespace

void OpenRecord() {
    PlaybackRecord& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    // Counted even when no file gets opened, so that each CloseRecord has its match. Later
    // speakers join the running record and do not read the variable again.
    if (record.speakers++ > 0)
        return;
    const char* path = std::getenv(kRecordVariable);
    if (!path || !path[0])
        return;
    record.file = std::fopen(path, "w");
    record.running.store(record.file != nullptr);
}

void CloseRecord() {
    PlaybackRecord& record = TheRecord();
    std::lock_guard<std::mutex> lock(record.mutex);
    // A close without an open leaves the count at 0 instead of taking it below.
    if (record.speakers == 0 || --record.speakers > 0)
        return;
    record.running.store(false);
    if (record.file) {
        std::fclose(record.file);
        record.file = nullptr;
    }
}

void Record(RecordEvent event, int channel, const Sound* sound) {
    PlaybackRecord& record = TheRecord();
    if (!record.running.load())
        return;
    std::lock_guard<std::mutex> lock(record.mutex);
    // Checked again under the lock, because the last speaker may have closed the file after
    // running was read.
    if (!record.file)
        return;
    std::fputs(Word(event), record.file);
    if (channel >= 0)
        std::fprintf(record.file, " %d", channel);
    if (sound) {
        std::fputc(' ', record.file);
        // A play event on channel 8 with an unnamed sound gives "play 8 -", so the line keeps its
        // number of fields.
        std::fputs(sound->Name()[0] ? sound->Name() : "-", record.file);
    }
    std::fputc('\n', record.file);
    std::fflush(record.file);
}

}  // namespace host::kit::detail
