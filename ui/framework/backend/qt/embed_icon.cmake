# Writes a C++ source holding the bytes of INPUT as kApplicationIconData, for the Qt backend.
#   cmake -DINPUT=... -DOUTPUT=... -P embed_icon.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "namespace dorvane::ui::backend {\n"
  "extern const unsigned char kApplicationIconData[];\n"
  "extern const unsigned long kApplicationIconSize;\n"
  "const unsigned char kApplicationIconData[] = {\n${bytes}\n};\n"
  "const unsigned long kApplicationIconSize = ${size};\n"
  "}  // namespace dorvane::ui::backend\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
