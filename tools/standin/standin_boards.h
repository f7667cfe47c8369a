#pragma once

namespace standin_boards {

// A programme whose "From DJ" board has notices only: no photos, no polls.
constexpr int kNoticesOnlyProgramme = 3004;
// The photo that every channel's new notice names: the third of the board's five photos.
constexpr int kNoticePhoto = 503;

} // namespace standin_boards
