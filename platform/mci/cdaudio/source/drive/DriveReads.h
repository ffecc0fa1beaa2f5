#pragma once
// How paranoia reaches the drive: one READ CD per request, with no retries inside it and none
// at all once the piece being read has failed or run out of time. A failing READ CD already
// took the drive seconds of its own retries, so trying the same stretch again only delays the
// sound after it; paranoia then gives the sector up as silence at once.

#include <cdio/paranoia/cdda.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace cdaudio {

// Makes `drive` read through the bounded reads. Call after cdio_cddap_open.
void useBoundedReads(cdrom_drive_t* drive);

// Starts a piece on this thread: the drive may be read until `budget` has passed, and until one
// of its reads fails.
void beginPiece(std::chrono::milliseconds budget);

// Whether a read of the piece begun last on this thread failed or was refused.
bool pieceFailed();

// Whether the sectors from `begin` reach those of the last read that failed.
bool nearBadReads(lsn_t begin, int sectors);

// Reads a piece's sectors straight from the drive in one READ CD, also over sectors that failed
// last (the engine narrows a failed read down to its failing sectors by reading parts of it
// again); false when that is refused or fails.
bool readPiece(CdIo_t* cdio, lsn_t begin, int sectors, std::uint8_t* out);

// How a read asking for C2 error pointers went: read, failed over the disc, or refused (the drive
// does not deliver the pointers; it is read without them from then on).
enum class FlaggedRead { Ok, Failed, Refused };

// As readPiece, asking the drive for its C2 error pointers too: `flagged` gets one entry a
// sector, true where the drive marks any of its bytes as not corrected.
FlaggedRead readPieceFlagged(CdIo_t* cdio, lsn_t begin, int sectors, std::uint8_t* out,
                             std::vector<bool>& flagged);

// The drive's read retry count (the current value of its read error recovery page), or -1 when
// it does not tell.
int readRetries(CdIo_t* cdio);

// Sets the current read retry count, never the saved one, so that a reset or an eject gives the
// drive its own setting back. Answers whether the drive took it.
bool setReadRetries(CdIo_t* cdio, int count);

// Whether the drive's capabilities page offers C2 error pointers.
bool offersC2(CdIo_t* cdio);

// Whether the drive says it delivers audio with no jitter between reads (an "accurate stream"
// in its capabilities page), so that its reads need no overlapping to be put together.
bool streamsAccurately(CdIo_t* cdio);

// Lets the drive be asked again for sectors that failed (another disc, another play).
void forgetBadReads();

}  // namespace cdaudio
