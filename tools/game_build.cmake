# Writes OUT, the definition of GameBuild(): the game's VERSION, a '+' and the first 12 hex digits
# of a SHA-256 over COMPILER (the compiler, its flags and the physics library's version) and the
# names and contents of the files listed in LIST (paths relative to SOURCE_DIR, one a line).
# Run by the build whenever one of those files changes.
file(STRINGS "${LIST}" files)
list(SORT files)
set(all "${COMPILER}\n")
foreach(file IN LISTS files)
  file(SHA256 "${SOURCE_DIR}/${file}" digest)
  string(APPEND all "${file} ${digest}\n")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING "${digest}" 0 12 short)
file(WRITE "${OUT}" "// Made by tools/game_build.cmake from the game's sources; not to be edited.
#include \"flight/replay.hpp\"

namespace rb {

std::string_view GameBuild() { return \"${VERSION}+${short}\"; }

}  // namespace rb
")
