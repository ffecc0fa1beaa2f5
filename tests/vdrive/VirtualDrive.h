#pragma once
// A virtual CD-ROM drive for tests, at the system-call boundary.
//
// librizur_vdrive.so (CMake target rizur_vdrive) is preloaded into a program with LD_PRELOAD.
// It replaces the C library calls that libcdio's Linux driver and libcdio-paranoia make on a
// drive, so that one device path behaves, to unmodified libraries, like a Linux CD-ROM drive
// (an sr device) holding a disc image, with a tray, disc changes, scratches, slow reads and
// jitter that the test controls. Every other path, and every call on other descriptors, goes
// straight to the C library.
//
// Environment (read once, at the first call that needs it):
//   RIZUR_VDRIVE_DEVICE   the drive's path; default /dev/cdrom, which libcdio's default-device
//                         search finds (it also probes /dev/dvd, /dev/hd?, /dev/scd?, /dev/sr?;
//                         other paths must be named to libcdio). The path need not exist:
//                         stat, lstat, statx, access, realpath and open of it are answered
//                         here, as a block device of the SCSI CD-ROM major (11).
//   RIZUR_VDRIVE_CONTROL  the control file. Absent or empty: an empty drive, tray closed.
//   RIZUR_VDRIVE_LOG      optional: a file the drive appends one line to per command.
//
// Control file: text, one directive a line; blank lines and lines starting with '#' are
// skipped. It is looked at (one stat) at every call on the drive and re-read when its inode,
// size or time changed, so write it to a temporary file and rename that over it
// (VirtualDriveControl.h and vdrive.sh do so). A file with a fault, or a disc that cannot be
// loaded, leaves the drive empty and says why on stderr and in the log.
//   disc PATH          the disc: a cue sheet with one FILE "x.bin" BINARY (relative to the
//                      sheet), tracks AUDIO, MODE1/2352 or MODE2/2352, INDEX 00/01, CATALOG.
//                      No disc line: no disc.
//   tray open|closed   default closed; an open tray holds no readable disc.
//   unreadable FIRST COUNT   disc sectors (LSN) FIRST.. that fail to read; may repeat.
//   damaged FIRST COUNT   disc sectors that read, but as wrong bytes (full-scale samples); a
//                      READ CD that asks for C2 error pointers gets every bit of theirs set,
//                      one that does not gets the wrong bytes without a sign; may repeat.
//   noc2               the drive refuses READ CD's C2 error pointers (INVALID FIELD), and its
//                      capabilities page does not offer them.
//
// The read error recovery page (01h) answers MODE SENSE with its read retry count (8 by
// default), and MODE SELECT (10) changes it: the current value, and with SP the saved one too;
// an eject puts the current value back to the saved one. The count does not change how long a
// failing read takes (that is `fail`).
//   slow MS            every READ CD takes MS milliseconds (then answers from the disc in the
//                      drive by then).
//   speed X [SEEK_MS]  a real drive's pace: a read of n sectors takes n / (75 X) seconds, and
//                      SEEK_MS (default 0) more when it does not start where the last one
//                      ended; a 4x drive streams 300 sectors a second. Added to slow.
//   fail MS            a read that touches an unreadable sector fails only after MS
//                      milliseconds, as a drive that retries on its own (1 to 3 s is usual).
//   spinup MS          a disc put in (or changed) is not ready for MS milliseconds: the drive
//                      status is CDS_DRIVE_NOT_READY and commands that need the disc fail NOT
//                      READY 04/01 (becoming ready). The disc the drive starts with is ready.
//   hang SECTOR MS     a read that covers SECTOR takes MS milliseconds more, then answers as
//                      usual: a drive struggling with a sector it reads in the end.
//   jitter FRAMES [SEED]   each READ CD returns its audio shifted by a random whole number of
//                      stereo frames (4 bytes) in [-FRAMES, FRAMES], as cheap drives do; bytes
//                      from outside readable audio come back as silence. The shifts come from
//                      a generator seeded with SEED (default 1) whenever the file is re-read,
//                      so runs repeat. Paranoia mends the jitter between its reads, but it cannot
//                      know where the true start lies: what it returns is one unbroken copy of
//                      the audio that may sit a constant few frames (within FRAMES) off, so
//                      compare its output allowing for one such offset.
//                      A jittering drive does not claim an accurate CD-DA stream in its
//                      capabilities page (MODE SENSE 2Ah byte 5 bit 1); every other does.
// A change of the disc (another path, or a new version of its files), a disc appearing or
// going, or the tray opening or closing raises Linux's media-changed flag (CDROM_MEDIA_CHANGED
// answers 1 once; CDROM_TIMED_MEDIA_CHANGE reports the time) and queues one media event for
// GET EVENT STATUS NOTIFICATION (new media, or media removal). The program's own eject
// (CDROMEJECT, START STOP UNIT) and close (CDROMCLOSETRAY, a blocking open) move the tray until
// the control file next changes.
//
// The disc is pressed, not burned: the TOC comes from the sheet and the lead-out is the end of
// the file. Audio tracks followed by data tracks (an enhanced CD) put the data in a second
// session whose first track starts 11400 sectors after the audio session ends (the data
// track's INDEX 00, else its INDEX 01); CDROMMULTISESSION reports that start, and reads in the
// gap fail. Data first (mixed mode) is one session.
//
// Answers, as Linux and a drive give them: open with O_NONBLOCK always succeeds; without it an
// empty drive fails with ENOMEDIUM and writing with EROFS. The cdrom ioctls libcdio uses
// (capability, drive and disc status, TOC header and entries, multisession, MCN, media changed,
// select speed, subchannel, volume, eject, close tray, lock) fail with ENOMEDIUM where no disc
// can be read. Packet commands (CDROM_SEND_PACKET) that fail return EIO with the drive's sense:
// NOT READY 3A/01 or 3A/02 (medium not present, tray closed or open), 04/01 (spinning up),
// MEDIUM ERROR 11/00
// (unreadable sector), ILLEGAL REQUEST 21/00 (past the lead-out, or the session gap), 64/00
// (READ CD of a data sector as audio, or the reverse), 24/00, 20/00 (a command the drive does
// not know). Known packet commands: TEST UNIT READY, INQUIRY, MODE SENSE(6/10) page 2Ah, START
// STOP UNIT, PREVENT ALLOW MEDIUM REMOVAL, READ SUB-CHANNEL, READ TOC formats 0-2, GET
// CONFIGURATION, GET EVENT STATUS NOTIFICATION (polled, media class), READ DVD STRUCTURE (fails:
// a CD), SET CD SPEED, MECHANISM STATUS, READ CD (user data or whole raw sectors, no
// subchannel). read(2) and lseek(2) on the descriptor read 2048-byte blocks of data sectors, as
// the block device does. Anything else is answered as unknown (ENOTTY, or ILLEGAL REQUEST
// 20/00) and reported on stderr once. Not seen at all: fopen of the node, and descriptors
// duplicated from the drive's (dup, fcntl); the analogue play ioctls are unknown.
//
// Log lines (RIZUR_VDRIVE_LOG), one per call on the drive, written whole:
//   OPEN flags=O_RDONLY|O_NONBLOCK -> 5          (the descriptor, or -1 and the errno name)
//   CLOSE
//   <IOCTL> [key=value...] -> <result>[ <ERRNO>] e.g. CDROM_SELECT_SPEED speed=8 -> 0,
//                                                CDROMREADTOCHDR -> -1 ENOMEDIUM
//   <MMC> [key=value...] -> GOOD | CHECK k/aa/qq e.g. READ_CD lba=1234 count=25 type=cdda -> GOOD,
//                                                SET_CD_SPEED read=1411 -> GOOD
//   READ offset=N size=M -> <bytes>[ <ERRNO>]    read(2) on the block device
//   UNKNOWN_IOCTL 0x5303 -> -1 ENOTTY, UNKNOWN_MMC 0x47 -> CHECK 5/20/00
//   # ...                                        notes: a media change, a fault in the control
//                                                file or cue sheet
// READ_CD also names jitter=N when its data was shifted by N frames. Lines of several threads
// never mix.
//
// Threads: one lock guards the drive; a slow read waits without it.
//
// Sanitizers: the library is built without sanitizer flags in every preset, so it loads into
// any program. GCC's AddressSanitizer (dynamic runtime) checks that its runtime comes first in
// the library list, which a preloaded library breaks: run ASan programs with
// ASAN_OPTIONS=verify_asan_link_order=0 (vdrive_tests re-executes itself with it). Clang's
// static runtime (the fuzz preset) and ThreadSanitizer need nothing.
//
// Programs can tell whether the drive is loaded by looking up the symbol rizur_vdrive_loaded.
