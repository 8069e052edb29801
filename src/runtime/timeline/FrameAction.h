#pragma once

#include <string>

namespace runtime {

// An action authored on a frame, run when the timeline enters that frame.
struct FrameAction {
  enum class Kind { Stop, Play, GotoAndPlay, GotoAndStop, AnnounceDone, AnnounceInfo, PointerOff };
  Kind kind = Kind::Stop;
  // Target frame for go-to actions (0 when `text` names a label instead).
  int frame = 0;
  // Label for go-to actions, the announced text for AnnounceInfo.
  std::string text;

  static FrameAction stop() { return {Kind::Stop, 0, {}}; }
  static FrameAction play() { return {Kind::Play, 0, {}}; }
  static FrameAction gotoAndPlay(int frame) { return {Kind::GotoAndPlay, frame, {}}; }
  static FrameAction gotoAndPlay(std::string label) { return {Kind::GotoAndPlay, 0, std::move(label)}; }
  static FrameAction gotoAndStop(int frame) { return {Kind::GotoAndStop, frame, {}}; }
  static FrameAction gotoAndStop(std::string label) { return {Kind::GotoAndStop, 0, std::move(label)}; }
  static FrameAction announceDone() { return {Kind::AnnounceDone, 0, {}}; }
  static FrameAction announceInfo(std::string text) { return {Kind::AnnounceInfo, 0, std::move(text)}; }
  static FrameAction pointerOff() { return {Kind::PointerOff, 0, {}}; }
};

}  // namespace runtime
