#pragma once
// Whether a database file is a moment of the checkpoint its record says was under way
// (WriteRecord::momentKnown): a checkpoint writes only the pages of its log, each as the log has
// it, so at any instant of it (a kill, a power cut) each of those pages holds what it held as the
// checkpoint began or one of the log's images of it, sector by sector (a disk keeps its 512-byte
// sectors whole, not a page: a power cut inside a page's write leaves some of its sectors new and
// the rest old), and every other page what it held then; the page of SQLite's lock bytes, which
// it never writes, stays a hole where the file grows past it. A
// file that is not such a moment holds writes of another moment: an older copy of the database
// put back alone beside a later record and log, or a later database beside an older record and
// log put back; taken in, the log would make a mix of two moments of it, or undo saves. Not for
// use outside db/upgrade.

#include <optional>
#include <string>
#include <vector>

#include "upgrade/FileDigest.h"
#include "upgrade/WriteRecord.h"

namespace rwdb {

struct Moment {
    enum class Verdict {
        Holds,       // the file is a moment of that checkpoint
        Differs,     // it is not (`detail` says where)
        CannotTell,  // the record keeps no page list that is whole, or of pages of the log's size
    };
    Verdict verdict = Verdict::CannotTell;
    std::string detail;
    // The digest of the whole file as it was read (where it was read whole).
    std::optional<FileDigest> digest;
    // Holds: the pages a power cut left half written (some sectors as the log has them, the rest
    // as they were), which the log, taken in, writes whole.
    std::vector<uint32_t> halfWritten;
};

// What the log holds of the pages the record's list counts (`r`: mid-checkpoint, its moment
// known): each one's images in the frames the list counts, gathered frame by frame (`visit`, as a
// LogFrameVisitor) while the judgement reads the log, so that the log is read once.
class MomentImages {
  public:
    MomentImages(const std::string& database, const WriteRecord& r, const std::string& log);
    void visit(uint32_t frame, uint32_t page, const unsigned char* bytes);

  private:
    friend Moment judgeMoment(const std::string&, const WriteRecord&, const MomentImages&);
    std::optional<std::vector<PageBefore>> pages_;
    uint32_t pageSize_ = 0;
    uint32_t through_ = 0;
    bool byBlock_ = false;
    std::string cannotTell_;  // why the list cannot judge the file, else empty
    std::vector<std::vector<std::vector<uint64_t>>> images_;  // by page of the list
};

// Judges `database` by its record `r` (mid-checkpoint, its moment known) and the log at `log`,
// which the caller found to reach the frames the record needs. Reads the whole file, and the log's
// frames up to the one the record's page list counts.
Moment judgeMoment(const std::string& database, const WriteRecord& r, const std::string& log);
// The same with the log's images gathered as the caller read it.
Moment judgeMoment(const std::string& database, const WriteRecord& r, const MomentImages& images);

}  // namespace rwdb
