// Plain-object widgets and the main window's view for tests: they keep what was asked of
// them and count what a user would see happen (repaints, z-order calls).
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/MainWindowEvents.h"
#include "platform/MainWindowView.h"
#include "platform/Shell.h"
#include "platform/TabStripInput.h"
#include "platform/memory/MemoryDesktop.h"
#include "platform/memory/MemoryForm.h"

namespace rilo {

class MemoryTabStrip : public ITabStrip {
 public:
  struct Item {
    std::string caption;
    WindowHandle object;
  };
  // Tabs are laid out in one row, kTabWidth wide and kTabHeight high, from (0, 0).
  static constexpr int kTabWidth = 100, kTabHeight = 20;

  int Count() override { return static_cast<int>(items_.size()); }
  std::string Caption(int i) override { return items_.at(i).caption; }
  WindowHandle Object(int i) override { return items_.at(i).object; }
  void BeginUpdate() override { ++updating_; }
  void EndUpdate() override;
  void Clear() override;
  void Add(const std::string& caption, WindowHandle object) override;
  void Insert(int index, const std::string& caption, WindowHandle object) override;
  void Delete(int index) override;
  void SetCaption(int index, const std::string& caption) override;
  void SetObject(int index, WindowHandle object) override;
  void Move(int from, int to) override;
  int TabIndex() override { return index_; }
  void SetTabIndex(int index) override;
  int IndexOfTabAt(TPoint client) override;
  TPoint ClientToScreen(TPoint client) override {
    return {client.X + origin.X, client.Y + origin.Y};
  }
  TPoint ScreenToClient(TPoint screen) override {
    return {screen.X - origin.X, screen.Y - origin.Y};
  }
  std::string Hint() override { return hint_; }
  void SetHint(const std::string& hint) override { hint_ = hint; }
  bool MultiLine() override { return multiLine_; }
  void SetMultiLine(bool on) override { multiLine_ = on; }
  int TabWidth() override { return tabWidth_; }
  void SetTabWidth(int width) override { tabWidth_ = width; }
  TFontDesc Font() override { return font_; }
  void SetFont(const TFontDesc& font) override { font_ = font; }
  void SetOwnerDraw(bool on) override { ownerDraw_ = on; }

  std::vector<std::string> Captions() const;
  bool OwnerDraw() const { return ownerDraw_; }
  int Repaints() const { return repaints_; }
  // Tabs written one by one (insert, delete, caption, object) and whole-strip clears so far.
  int TabWrites() const { return tabWrites_; }
  int Clears() const { return clears_; }
  // Where the strip's client area starts on the screen.
  TPoint origin{1000, 500};

 private:
  void Changed();
  std::vector<Item> items_;
  int index_ = -1;
  int updating_ = 0;
  bool dirty_ = false;
  int repaints_ = 0;
  int tabWrites_ = 0;
  int clears_ = 0;
  bool multiLine_ = true;
  int tabWidth_ = 0;
  TFontDesc font_;
  bool ownerDraw_ = false;
  std::string hint_;
};

// A timer on the simulated clock: like SetTimer, a new interval starts a new period.
class MemoryTimer : public ITimer {
 public:
  explicit MemoryTimer(IClock& clock) : clock_(clock) { due = clock_.TickCount() + interval_; }
  std::uint32_t Interval() override { return interval_; }
  void SetInterval(std::uint32_t ms) override {
    interval_ = ms;
    due = clock_.TickCount() + ms;
  }
  bool Enabled() override { return enabled_; }
  void SetEnabled(bool on) override {
    enabled_ = on;
    due = clock_.TickCount() + interval_;
  }
  std::uint32_t due = 0;

 private:
  IClock& clock_;
  std::uint32_t interval_ = 1000;
  bool enabled_ = true;
};

// Modal boxes recorded as they are shown. whileUp runs inside each box, as the messages a
// modal loop lets run (timer ticks); a box opened inside another counts towards maxOpen.
class MemoryDialogs : public IDialogs {
 public:
  void MessageBeepExclamation() override { ++beeps; }
  void ShowMessage(const std::string& text) override { Modal(messages, text); }
  void ShowError(const std::string& text) override { Modal(errors, text); }
  bool Confirm(const std::string& text) override {
    Modal(confirms, text);
    return confirmAnswer;
  }
  std::optional<std::string> OpenFile(const TOpenFileRequest& request) override {
    openFileRequests.push_back(request);
    return openFileAnswer;
  }
  std::optional<TColor> PickColor(TColor initial, std::vector<TColor>& custom) override {
    colorRequests.push_back(initial);
    if (colorAnswer) custom = customColors;
    return colorAnswer;
  }
  int beeps = 0;
  std::vector<std::string> messages, errors, confirms;
  bool confirmAnswer = true;
  std::function<void()> whileUp;
  int open = 0, maxOpen = 0;
  // The user's answers to the common dialogs, and what was asked.
  std::optional<std::string> openFileAnswer;
  std::vector<TOpenFileRequest> openFileRequests;
  std::optional<TColor> colorAnswer;
  std::vector<TColor> customColors, colorRequests;

 private:
  // Boxes stacked deeper than this no longer run whileUp, so that a fault that stacks them
  // ends and shows in maxOpen.
  static constexpr int kDeepest = 4;
  void Modal(std::vector<std::string>& shown, const std::string& text) {
    shown.push_back(text);
    maxOpen = std::max(maxOpen, ++open);
    if (whileUp && open < kDeepest) whileUp();
    --open;
  }
};

// Hot keys as a record of what is held; combinations in taken belong to another program.
class MemoryHotKeys : public IHotKeys {
 public:
  struct Key {
    std::uint8_t modifiers, vk;
  };
  bool Register(int id, std::uint8_t modifiers, std::uint8_t vk) override {
    ++calls;
    for (const auto& t : taken) {
      if (t.modifiers == modifiers && t.vk == vk) return false;
    }
    held[id] = {modifiers, vk};
    return true;
  }
  void Unregister(int id) override {
    ++calls;
    held.erase(id);
  }
  std::map<int, Key> held;
  std::vector<Key> taken;
  int calls = 0;
};

class MemoryKeyboard : public IKeyboard {
 public:
  bool ShiftDown() override { return shift; }
  bool CtrlDown() override { return ctrl; }
  bool shift = false, ctrl = false;
};

class MemoryShell : public IShell {
 public:
  struct Call {
    std::string file, parameters;
  };
  std::uintptr_t Execute(const std::string& file, const std::string& parameters) override {
    calls.push_back({file, parameters});
    return result;
  }
  std::vector<Call> calls;
  std::uintptr_t result = 42;
};

// The main window as plain state, registered as a window of the simulated desktop so that
// editors' reports reach the form inside the query, as on Windows.
class MemoryMainWindowView : public IMainWindowView {
 public:
  // def: the form's description, where its controls are.
  MemoryMainWindowView(MemoryDesktop& desktop, const TFormDef& def);

 private:
  MemoryDesktop& desktop_;
  const TFormDef& def_;
  TGuardedMainWindowEvents events_;

 public:
  void Attach(IMainWindowEvents& events) { events_.Attach(events); }

  // The mouse on the tab strip as Windows delivers it (strip client coordinates): a left press
  // selects the tab under it first, running the change handler when the selection changes.
  void PressTab(TMouseButton button, TShiftState shift, TPoint point);
  TTabStripInput::TMove MoveTab(TPoint point) { return tabInput_.Move(point); }
  void ReleaseTab(TMouseButton button, TShiftState shift, TPoint point);

  WindowHandle Handle() override { return handle_; }
  TRect Bounds() override { return bounds_; }
  // Borderless: the client area starts at the window's corner.
  TPoint ClientToScreen(TPoint client) override {
    return {bounds_.Left + client.X, bounds_.Top + client.Y};
  }
  void SetBounds(int left, int top, int width, int height) override;
  void SetMinSize(int minWidth, int minHeight) override;
  void SetWindowState(TWindowState state) override { state_ = state; }
  TWindowState WindowState() override { return state_; }
  int TopPanelHeight() override { return 25; }
  int SpacerPanelHeight() override { return 5; }
  int NewSpeedButtonWidth() override { return 23; }
  void SetTopPanelCaption(const std::string& caption) override { topCaption = caption; }
  TColor TopPanelColor() override { return topColor; }
  void SetTopPanelColor(TColor color) override { topColor = color; }
  void SetColor(TColor c) override { color = c; }
  void SetTabControlClientAligned() override { tabClientAligned = true; }
  // The control's designed place in the window, from the window's corner (a borderless window).
  TPoint ControlToScreen(const std::string& control, TPoint client) override;
  ITabStrip& TabControl() override { return tabs; }
  ITimer& Timer() override { return timer; }
  ITimer& EventTimer() override { return eventTimer; }
  void BeginCaptionMove(TPoint panelPoint) override { captionMoves.push_back(panelPoint); }
  void SetTopMostZOrder(bool topMost) override { zorderCalls.push_back(topMost); }
  void PopupMenu(const std::string& menuName, TPoint screen) override;
  std::optional<TMenuItem> PopupMenuTree(const TMenuItem& root, TPoint screen) override {
    trees.push_back(root);
    if (!onPopupTree) return std::nullopt;
    TMenuItem shown = root;  // the user opens its lazy submenus (ExpandSubmenu)
    const TMenuItem* chosen = onPopupTree(shown, screen);
    return chosen ? std::optional<TMenuItem>(*chosen) : std::nullopt;
  }
  IModalForms& ModalForms() override { return modalForms; }
  IHotKeys& HotKeys() override { return hotKeys; }
  // Runs due timer ticks and the editors' pending closes.
  void ProcessMessages() override;
  void Close() override;

  // Runs the timer until the clock reaches now + ms, as the message loop would.
  void RunFor(std::uint32_t ms);

  MemoryTabStrip tabs;
  MemoryTimer timer{desktop_};
  MemoryTimer eventTimer{desktop_};  // off until armed
  std::string topCaption;
  TColor topColor = clActiveCaption;
  TColor color = clBtnFace;
  bool tabClientAligned = false;
  std::vector<TPoint> captionMoves;
  std::vector<bool> zorderCalls;
  // Called while a popup menu is up, as the user's choice.
  std::function<void(const std::string&, TPoint)> onPopup;
  std::vector<std::string> popups;
  // Called while a runtime menu is up; returns the user's choice.
  std::function<const TMenuItem*(TMenuItem&, TPoint)> onPopupTree;
  std::vector<TMenuItem> trees;
  MemoryModalForms modalForms;
  MemoryHotKeys hotKeys;
  // Where an error a handler raises is shown, as the Win32 window does; none: it propagates.
  IDialogs* dialogs = nullptr;
  int moves = 0;        // SetBounds calls: each would be a SetWindowPos
  int closes = 0;       // close requests that ran the close sequence
  bool closed = false;  // the window has closed
  int minWidth = 0, minHeight = 0;

 private:
  void Apply(int left, int top, int width, int height);
  TTabStripInput tabInput_{tabs, events_};
  WindowHandle handle_;
  TRect bounds_{0, 0, 497, 96};
  TWindowState state_ = TWindowState::wsNormal;
};

}  // namespace rilo
