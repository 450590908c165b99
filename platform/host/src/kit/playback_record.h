// The playback record: a text file of what the kit loads, plays, stops and frees, kept while a speaker is
// open and the environment's DM_SOUND_RECORD names the file.
#pragma once

namespace host::kit {
class Sound;
}

namespace host::kit::detail {

// The environment variable that names the record's file.
inline constexpr const char* kRecordVariable = "DM_SOUND_RECORD";

// What a line of the record tells. Each line is the event's word, then the channel's combined index for
// the channel events, then the sound's name ("-" for a sound without one):
//   open                   a speaker opened
//   load <name>            a sound was made from a file
//   play <channel> <name>  a sound started on a channel
//   stop <channel> <name>  a playing channel was stopped before the sound's end
//   end <channel> <name>   a channel reached the end of its sound
//   free <name>            a loaded sound went away
//   close                  a speaker closed
enum class RecordEvent { kOpen, kLoad, kPlay, kStop, kEnd, kFree, kClose };

// A speaker opened: when no record is open and DM_SOUND_RECORD names a file, the file is created afresh (or
// emptied) and the record runs until the last open speaker closes. A file that cannot be written leaves
// the kit unrecorded.
void OpenRecord();
// A speaker closed; the last one ends the record and closes its file.
void CloseRecord();

// Appends the event's line while the record runs; nothing otherwise. Safe from any thread: the mixer's
// thread records the ends of sounds. Each line is flushed at once, so a reader sees it while the program
// runs, and what was written stays when the program is killed.
void Record(RecordEvent event, int channel = -1, const Sound* sound = nullptr);

}  // namespace host::kit::detail
