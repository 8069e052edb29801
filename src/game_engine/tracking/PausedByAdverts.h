#pragma once

namespace game_engine::tracking {

// The game as the advert service sees it: a banner pauses it, the banner's end resumes it.
// Owned here so that tracking needs nothing of the document that implements it.
class PausedByAdverts {
 public:
  virtual ~PausedByAdverts() = default;
  virtual void gameResume() = 0;
  virtual void gamePause() = 0;
};

}  // namespace game_engine::tracking
