#pragma once

#include <memory>
#include <utility>

#include "settings/IniFile.h"

namespace zarn {

// The one rule by which a window writes a table that other windows sharing
// its settings file write too, so that no window's write undoes another's.
// Under the file's lock `read` gives the table as it stands on disk. If
// `unchanged` finds it, as stored, the table this window had before its
// changes, no one else has written it and `mine` is written as it is, its
// names exactly as this window's games have them. Otherwise `merge` makes
// this window's changes to the table on disk, and that is written. Returns
// the write's result and the table written, or after a failure the one that
// would have been (a failed write is made again by the file's next write).
template <typename Table, typename Read, typename Unchanged, typename Merge, typename Batch>
std::pair<IniFile::WriteResult, Table> writeMerged(IniFile& ini, const Table& mine, Read read,
                                                   Unchanged unchanged, Merge merge, Batch batch) {
  const auto written = std::make_shared<Table>(mine);
  IniFile::WriteResult result =
      ini.write([mine, read, unchanged, merge, batch, written](const IniFile& current) {
        Table onDisk = read(current);
        if (unchanged(onDisk)) {
          *written = mine;
        } else {
          merge(onDisk);
          *written = std::move(onDisk);
        }
        return batch(*written);
      });
  return {std::move(result), std::move(*written)};
}

} // namespace zarn
