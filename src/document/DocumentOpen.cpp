#include "MyDocument.h"

std::uint8_t MyDocument::readFromData(const std::string& data, const std::string& typeName,
                                      std::string* error) {
  _dataTableDictionary.clear();
  if (!readParameterTextData(data, error)) return 0;
  m_bReadFile = 1;
  _fileTypeName = typeName;
  _fileData = data;
  return 1;
}

std::uint8_t MyDocument::readParameterTextData(const std::string& data, std::string* error) {
  std::string reason;
  if (Read_STK_FileType(data, &reason) == 0) return 1;
  if (error) *error = reason;
  return 0;
}
