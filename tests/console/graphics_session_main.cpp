// A small program on the terminal front end, for terminal_test: text, then
// the graphics screen with three presented frames and a prompt, then the text
// screen again. An argument names a frames directory.
#include <cstdio>

#include "console/console.h"
#include "console/fatal.h"
#include "console/platform.h"
#include "text/cp866.h"

int main(int argc, char** argv) {
  using namespace orvel::literals;
  namespace console = orvel::console;
  console::StartFrontEnd(console::FrontEndChoice::kTerminal);
  if (argc > 1) console::SaveFramesTo(argv[1]);
  try {
    console::Out().Text("text screen").EndLine();
    console::EnterGraphics();
    console::DrawLine(0, 0, 639, 479, 14);
    console::Locate(1, 60);
    console::Out().Text("пн"_cp);
    for (int i = 0; i < 3; ++i) {
      console::SetPixel(10 + i, 100, 12);
      console::PresentFrame();
    }
    console::Locate(1, 1);
    const float answer = console::InputNumber("Движение=2  ещё=1  END=<ENTER>"_cp, console::Question::kNo);
    console::WaitForEnter();
    console::LeaveGraphics();
    console::Out().Text("answer").Number(answer).EndLine();
  } catch (const orvel::FatalError& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "\norvel: %s: %s\n", e.file().c_str(), e.reason().c_str());
    return 1;
  }
  return 0;
}
