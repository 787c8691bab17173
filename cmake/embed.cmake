# Turns binary files into one C++ source of byte arrays (run with cmake -P).
# -DOUT=file.cpp -DFILES="name=path|name=path|..."
# With -DTABLE=T the entries named T_N (N a number) also make a list: T_count entries of
# T_numbers (each N), T_data and T_sizes.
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
# -DTABLE may name several tables, "a,b": each takes the entries named after it.
string(REPLACE "," ";" tables "${TABLE}")
foreach(table IN LISTS tables)
  set(numbers "")
  set(datas "")
  set(sizes "")
  set(count 0)
  foreach(entry IN LISTS entries)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 name)
    if(NOT name MATCHES "^${table}_[0-9]+$")
      continue()
    endif()
    string(REGEX REPLACE "^${table}_" "" number "${name}")
    string(APPEND numbers "${number}, ")
    string(APPEND datas "${name}, ")
    string(APPEND sizes "${name}_size, ")
    math(EXPR count "${count} + 1")
  endforeach()
  string(APPEND body "extern const int ${table}_count;\nextern const int ${table}_numbers[];\n"
    "extern const uint8_t* const ${table}_data[];\nextern const size_t ${table}_sizes[];\n"
    "const int ${table}_count = ${count};\n"
    "const int ${table}_numbers[] = {${numbers}0};\n"
    "const uint8_t* const ${table}_data[] = {${datas}nullptr};\n"
    "const size_t ${table}_sizes[] = {${sizes}0};\n\n")
endforeach()
string(APPEND body "}  // namespace delvaro::embedded\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
