#pragma once
// What another X client sees of the launcher's hot key.

namespace launcher_test {

// Whether another X client could grab Ctrl+D now: false while the launcher holds it.
bool ctrlDIsFree();

// Another X client holding Ctrl+D for as long as this lives.
class OtherClientHoldingCtrlD {
public:
  OtherClientHoldingCtrlD();
  ~OtherClientHoldingCtrlD();
  OtherClientHoldingCtrlD(const OtherClientHoldingCtrlD&) = delete;
  OtherClientHoldingCtrlD& operator=(const OtherClientHoldingCtrlD&) = delete;

private:
  void* display_;
};

}  // namespace launcher_test
