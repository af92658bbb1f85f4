// The playground for WebAssembly has the libraries and the stand-in
// QuickTime linked in: this names them to the Win32 subset, so that loading
// them by name finds them, as the other playgrounds find their files.
#pragma once

namespace lang {

void LinkLibraries();

}  // namespace lang
