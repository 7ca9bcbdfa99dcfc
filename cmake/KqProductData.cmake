# The product data of each controller family's printer model, made at build
# time from resources/products: the capability documents
# (<build>/products/<family>.xml, scripts/make_product_data.py), the printer
# pictures with their mimic mapping file (<build>/products/<family>/,
# scripts/make_printer_pictures.py) and the product cabinets that carry them
# with the model's mapping file (<build>/products/cabinets/kq<id>QD.cab,
# scripts/make_product_cabinets.py).
# The cabinets are installed into <libdir>/Zelor/Product Data/, where an
# installation medium's driver package takes its model's cabinet from.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(KQ_PRODUCT_DATA_DIR ${PROJECT_BINARY_DIR}/products)
file(GLOB kq_product_tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/products/*.tsv)
file(GLOB kq_product_maps CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/products/*.map)
# The product lines beside the families' own models (resources/products/lines:
# lines.tsv and each line's own rows), each with its document, picture and
# cabinet (scripts/product_lines.py).
set(kq_product_lines_table ${PROJECT_SOURCE_DIR}/resources/products/lines/lines.tsv)
file(GLOB kq_product_line_tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/products/lines/*.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kq_product_lines_table})
file(STRINGS ${kq_product_lines_table} kq_product_line_rows REGEX "^[A-Z0-9]+\t")
set(kq_product_line_names)
set(kq_product_line_ids)
foreach(row IN LISTS kq_product_line_rows)
  string(REGEX REPLACE "^([A-Z0-9]+)\t([a-z]+)\t.*" "\\1" kq_line_id "${row}")
  string(REGEX REPLACE "^([A-Z0-9]+)\t([a-z]+)\t.*" "\\2" kq_line_family "${row}")
  string(TOLOWER ${kq_line_id} kq_line_lower)
  list(APPEND kq_product_line_names ${kq_line_family}-${kq_line_lower})
  list(APPEND kq_product_line_ids ${kq_line_id})
endforeach()
set(kq_product_documents)
set(kq_printer_pictures)
set(kq_product_names)
foreach(table IN LISTS kq_product_tables)
  get_filename_component(family ${table} NAME_WE)
  list(APPEND kq_product_names ${family})
endforeach()
list(APPEND kq_product_names ${kq_product_line_names})
foreach(name IN LISTS kq_product_names)
  list(APPEND kq_product_documents ${KQ_PRODUCT_DATA_DIR}/${name}.xml)
  list(APPEND kq_printer_pictures ${KQ_PRODUCT_DATA_DIR}/${name}/printer.pmm)
endforeach()
set(kq_product_inputs ${PROJECT_SOURCE_DIR}/scripts/product_lines.py ${kq_product_tables} ${kq_product_line_tables})
add_custom_command(OUTPUT ${kq_product_documents}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/make_product_data.py
          ${PROJECT_SOURCE_DIR}/datamodel/datamodeldll/rows ${PROJECT_SOURCE_DIR}/resources/products
          ${KQ_PRODUCT_DATA_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make_product_data.py ${kq_product_inputs}
          ${PROJECT_SOURCE_DIR}/datamodel/datamodeldll/rows/FeatureDictionary.tsv
          ${PROJECT_SOURCE_DIR}/datamodel/datamodeldll/rows/ValueDictionary.tsv
          ${PROJECT_SOURCE_DIR}/datamodel/datamodeldll/rows/CapabilityDictionary.tsv
  COMMENT "Product capability documents of the controller families"
  VERBATIM)
add_custom_command(OUTPUT ${kq_printer_pictures}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/make_printer_pictures.py
          ${PROJECT_SOURCE_DIR}/resources/products ${KQ_PRODUCT_DATA_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make_printer_pictures.py ${PROJECT_SOURCE_DIR}/scripts/draw_pictures.py
          ${kq_product_inputs}
  COMMENT "Printer pictures of the controller families"
  VERBATIM)
# Each mapping names its product id (FAMPATH), which names its cabinet.
set(kq_product_cabinets)
foreach(map IN LISTS kq_product_maps)
  file(STRINGS ${map} kq_fampath REGEX "^FAMPATH:" LIMIT_COUNT 1)
  string(REGEX REPLACE "^FAMPATH:([A-Za-z0-9]+).*" "\\1" kq_product_id "${kq_fampath}")
  list(APPEND kq_product_cabinets ${KQ_PRODUCT_DATA_DIR}/cabinets/kq${kq_product_id}QD.cab)
endforeach()
foreach(id IN LISTS kq_product_line_ids)
  list(APPEND kq_product_cabinets ${KQ_PRODUCT_DATA_DIR}/cabinets/kq${id}QD.cab)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kq_product_maps})
add_custom_command(OUTPUT ${kq_product_cabinets}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/make_product_cabinets.py
          ${PROJECT_SOURCE_DIR}/resources/products ${KQ_PRODUCT_DATA_DIR} ${KQ_PRODUCT_DATA_DIR}/cabinets
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/make_product_cabinets.py ${kq_product_maps} ${kq_product_lines_table}
          ${PROJECT_SOURCE_DIR}/scripts/product_lines.py ${kq_product_documents}
          ${kq_printer_pictures}
  COMMENT "Product cabinets of the controller families and their product lines"
  VERBATIM)
add_custom_target(kqproductdata ALL DEPENDS ${kq_product_documents} ${kq_printer_pictures} ${kq_product_cabinets})
install(FILES ${kq_product_cabinets} DESTINATION "${CMAKE_INSTALL_LIBDIR}/Zelor/Product Data")
