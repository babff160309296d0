// BaseData<T>: an authored table of the configuration asset, a list of rows. The rows are read from the table's
// file under assets/settings when the asset loads (the authoring reader TextAssetExtension::GetDatas, then Parse of
// each row); the game only reads them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace data {

using Cells = std::vector<std::string>;

struct TextAssetExtension {
  // Lines at "\n" (a "\r" before it stays), empty lines and lines starting with "#" dropped, cells split at "," with
  // no quoting, rows whose cells are all blank dropped.
  static std::vector<Cells> GetDatas(std::string_view text);
};

template <class T>
class BaseData {
 public:
  virtual ~BaseData() = default;

  std::vector<T> DataList;  // stored under "<DataList>k__BackingField"
  std::span<const T> Datas() const { return DataList; }

  void Overwrite(std::span<const T> rows) { DataList.assign(rows.begin(), rows.end()); }
  // Rebuilds the rows from an authoring text. A row that fails to parse throws std::invalid_argument.
  virtual void OnGenerateData(std::string_view text) {
    DataList.clear();
    for (const Cells& row : TextAssetExtension::GetDatas(text)) DataList.push_back(Parse(row));
  }
  virtual T Parse(const Cells& cells) = 0;
};

}  // namespace data
