#include "engine/scene/assets.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/internals.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
RunLocal<Assets> instance;

std::string CloneName(std::string_view address) {
  const size_t slash = address.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? address : address.substr(slash + 1);
  return std::string(base) + "(Clone)";
}
}  // namespace

Assets& Assets::Instance() { return *instance; }

void Assets::RegisterTemplate(std::string address, TemplateBuilder builder) {
  // Copies made ahead by the builder it replaces are not copies of the template any more.
  for (Stock& stock : stocks_) {
    if (stock.address != address) continue;
    for (Ready& ready : stock.ready)
      if (Node* node = ready.node.Alive()) node->Destroy();
    stock.ready.clear();
  }
  templates_[std::move(address)] = std::move(builder);
}

bool Assets::Has(std::string_view address) const {
  return templates_.find(address) != templates_.end() || data_.find(address) != data_.end();
}

Node* Assets::Instantiate(std::string_view address, Node* parent) {
  busyFrame_ = Application::Current().Time().frameCount;
  // A copy made ahead is of a registered template: the table of them need not be searched.
  if (parent && !stocks_.empty())
    if (Node* ready = TakeReady(address, *parent)) return ready;
  auto it = templates_.find(address);
  if (it == templates_.end()) {
    LogWarning("assets", "no template at address {}", address);
    return nullptr;
  }
  const TemplateBuilder builder = it->second;  // a builder may register more templates
  return &Build(builder, address, parent);
}

Node& Assets::Build(const TemplateBuilder& builder, std::string_view address, Node* parent,
                    std::vector<Ref<Component>>* hooks) {
  auto& in = Application::Current().In();
  BuildScope scope;
  const size_t first = in.pendingAwake.size();
  Node& node = parent ? parent->AddChild(CloneName(address)) : Node::Create(CloneName(address));
  builder(node);
  if (hooks) hooks->assign(in.pendingAwake.begin() + static_cast<std::ptrdiff_t>(first), in.pendingAwake.end());
  if (instances_.size() >= sweepAt_) {
    std::erase_if(instances_, [](const auto& entry) { return !detail::ResolveObject(entry.second, false); });
    sweepAt_ = std::max<size_t>(1024, 2 * instances_.size());
  }
  instances_.emplace(node.Id().serial, node.Id());
  return node;
}

// --- copies made ahead ----------------------------------------------------------------------------------------

void Assets::Prepare(std::string_view address, Node& parent, size_t count) {
  if (templates_.find(address) == templates_.end()) {
    LogWarning("assets", "no template at address {} to prepare", address);
    return;
  }
  if (!stepAdded_) {
    stepAdded_ = true;
    Application::Current().AddStep(Phase::Posted, lifetime_, [this] { TopUp(); });
  }
  auto it = std::find_if(stocks_.begin(), stocks_.end(),
                         [&](const Stock& s) { return s.address == address && s.parent.Alive() == &parent; });
  if (it == stocks_.end()) {
    stocks_.emplace_back();
    it = std::prev(stocks_.end());
    it->address = std::string(address);
    it->parent = Ref<Node>(parent);
  }
  Stock& stock = *it;
  stock.count = count;
  while (stock.ready.size() < count && MakeReady(stock)) {
  }
}

size_t Assets::PreparedCount(std::string_view address, const Node& parent) const {
  size_t n = 0;
  for (const Stock& stock : stocks_)
    if (stock.address == address && stock.parent.Alive() == &parent)
      n += static_cast<size_t>(std::count_if(stock.ready.begin(), stock.ready.end(),
                                             [](const Ready& r) { return r.node.Alive() != nullptr; }));
  return n;
}

Node* Assets::TakeReady(std::string_view address, Node& parent) {
  for (Stock& stock : stocks_) {
    if (stock.address != address || stock.parent.Alive() != &parent) continue;
    while (!stock.ready.empty()) {
      Ready ready = std::move(stock.ready.back());
      stock.ready.pop_back();
      Node* node = ready.node.Alive();
      if (!node) continue;  // destroyed while it waited
      auto& in = Application::Current().In();
      // Inside a build scope the move runs no hook: they run at its end as those of a build, every creation hook
      // before any enable hook.
      BuildScope scope;
      node->SetParent(&parent);  // the last child, where a build puts it
      in.pendingAwake.insert(in.pendingAwake.end(), ready.hooks.begin(), ready.hooks.end());
      return node;
    }
    return nullptr;
  }
  return nullptr;
}

bool Assets::MakeReady(Stock& stock) {
  Node* parent = stock.parent.Alive();
  const auto it = templates_.find(stock.address);
  if (!parent || it == templates_.end()) return false;
  Node* holder = stock.holder.Alive();
  if (!holder) {
    holder = &Node::Create("Prepared");
    holder->SetActive(false);
    auto& in = Application::Current().In();
    if (parent->GetScene() == in.persistent.get() && holder->GetScene() != parent->GetScene()) holder->MakePersistent();
    stock.holder = Ref<Node>(holder);
  }
  // A builder that reads its parent's size reads the one it would have under the parent.
  holder->size = parent->RectSize();
  Ready ready;
  const TemplateBuilder builder = it->second;
  ready.node = Ref<Node>(Build(builder, stock.address, holder, &ready.hooks));
  stock.ready.push_back(std::move(ready));
  return true;
}

void Assets::TopUp() {
  // The stocks of parents that went go with them.
  std::erase_if(stocks_, [](const Stock& s) {
    if (s.parent.Alive()) return false;
    if (Node* holder = s.holder.Alive()) holder->Destroy();
    return true;
  });
  // Input and this phase's earlier steps have run: a frame that instantiated something, or follows one that did,
  // builds nothing more.
  const uint64_t frame = Application::Current().Time().frameCount;
  if (busyFrame_ + 1 >= frame) return;
  Stock* neediest = nullptr;
  size_t most = 0;
  for (Stock& stock : stocks_) {
    std::erase_if(stock.ready, [](const Ready& r) { return !r.node.Alive(); });
    const size_t missing = stock.count > stock.ready.size() ? stock.count - stock.ready.size() : 0;
    if (missing > most) {
      most = missing;
      neediest = &stock;
    }
  }
  if (neediest) MakeReady(*neediest);
}

AssetLoad<Ref<Node>> Assets::InstantiateAsync(std::string_view address, Node* parent) {
  Completion<Ref<Node>> done;
  Ref<Node> parentRef(parent);
  std::string key(address);
  PostLoad([this, key, parentRef, hadParent = parent != nullptr, done]() mutable {
    if (hadParent && !parentRef) {
      done.Set(Ref<Node>());
      return;
    }
    done.Set(Ref<Node>(Instantiate(key, parentRef.Alive())));
  });
  return AssetLoad<Ref<Node>>(done);
}

bool Assets::ReleaseInstance(Node& node) {
  if (!instances_.erase(node.Id().serial)) return false;
  node.Destroy();
  return true;
}

void* Assets::LoadData(std::string_view address, const std::type_info& type) {
  auto it = data_.find(address);
  if (it == data_.end()) {
    LogWarning("assets", "no data asset at address {}", address);
    return nullptr;
  }
  DataEntry& e = it->second;
  if (*e.type != type) {
    LogError("assets", "data asset {} is not of the asked type", address);
    return nullptr;
  }
  if (!e.object) e.object = e.factory();
  ++e.refs;
  return e.object.get();
}

void Assets::Release(std::string_view address) {
  auto it = data_.find(address);
  if (it != data_.end() && it->second.refs > 0) --it->second.refs;
  // The object itself stays: a data asset is one object an address for the whole run.
}

int Assets::RefCount(std::string_view address) const {
  auto it = data_.find(address);
  return it == data_.end() ? 0 : it->second.refs;
}

void Assets::PostLoad(std::function<void()> work) { Application::Current().PostNextFrame(std::move(work)); }

}  // namespace engine
