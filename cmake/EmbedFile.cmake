# Writes OUT: a C++ source holding the bytes of IN as embedded::SYM.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "namespace embedded {\nextern const unsigned char ${SYM}[] = {${bytes} 0};\nextern const unsigned long ${SYM}_size = ${size};\n}\n")
