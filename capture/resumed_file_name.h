#pragma once
#include <string>
#include <string_view>

#include "storage/date_time.h"

namespace vidmora {

// The file a segment goes on in once its camera is back, named like every recording by the time
// it starts (`now`), in the program's path form:
//   "d:\V\2012年12月17日\(1)2012年12月17日19时38分41秒.avi" going on at 19:40:02
//   -> "d:\V\2012年12月17日\(1)2012年12月17日19时40分2秒.avi"
// Past midnight it lies in the new day's folder, so that loop recording reads it as that day's. The
// slot tag is the segment's own; a segment under a name the program did not give keeps its folder
// and takes `slot`'s tag. Whether the name is free is the caller's question (the `_n` rule).
std::string ResumedFileName(std::string_view segmentFile, int slot, const DateTime& now);

}  // namespace vidmora
