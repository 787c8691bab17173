# Turns binary files into one C++ source of byte arrays (run with cmake -P).
# -DOUT=file.cpp -DFILES="name=path|name=path|..."
# With -DTABLE=T every name is T_N (N a number), and the source also gets the list of them:
# T_count entries of T_numbers (each N), T_data and T_sizes.
set(body "// Generated at build time from the files in assets/; do not edit.\n#include <cstddef>\n#include <cstdint>\n\nnamespace delvaro::embedded {\n")
string(REPLACE "|" ";" entries "${FILES}")
foreach(entry IN LISTS entries)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  if(EXISTS "${path}")
    file(READ "${path}" hex HEX)
  else()
    message(WARNING "embed: ${path} is missing; embedding an empty picture")
    set(hex "")
  endif()
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND body "extern const uint8_t ${name}[];\nextern const size_t ${name}_size;\nalignas(16) const uint8_t ${name}[${size} + 1] = {\n${bytes}0};\nconst size_t ${name}_size = ${size};\n\n")
endforeach()
if(TABLE)
  set(numbers "")
  set(datas "")
  set(sizes "")
  set(count 0)
  foreach(entry IN LISTS entries)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 name)
    string(REGEX REPLACE "^${TABLE}_" "" number "${name}")
    string(APPEND numbers "${number}, ")
    string(APPEND datas "${name}, ")
    string(APPEND sizes "${name}_size, ")
    math(EXPR count "${count} + 1")
  endforeach()
  string(APPEND body "extern const int ${TABLE}_count;\nextern const int ${TABLE}_numbers[];\n"
    "extern const uint8_t* const ${TABLE}_data[];\nextern const size_t ${TABLE}_sizes[];\n"
    "const int ${TABLE}_count = ${count};\n"
    "const int ${TABLE}_numbers[] = {${numbers}0};\n"
    "const uint8_t* const ${TABLE}_data[] = {${datas}nullptr};\n"
    "const size_t ${TABLE}_sizes[] = {${sizes}0};\n\n")
endif()
string(APPEND body "}  // namespace delvaro::embedded\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
