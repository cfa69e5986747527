#pragma once
// The real-name registration dialog: a legal name and an identity card number written to the
// account row and mirrored to the service. The card number is personal data: it never goes to
// the log or a dump, and once sent it is only ever shown masked.

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"

class RealNameRegisterLayer : public eng::Layer, public eng::EditBoxDelegate {
public:
    static constexpr int kDialogTag = 1;
    static constexpr int kMaxLength = 20;  // characters a box takes

    static eng::RefPtr<RealNameRegisterLayer> create();
    bool init() override;

    void moveIn();
    void moveOut();
    void sendCallback(eng::Ref* sender);

    void editBoxReturn(eng::EditBox*) override {}

    eng::EditBox* getNameBox() const { return nameBox; }
    eng::EditBox* getCardBox() const { return cardBox; }

    // Six stars and the last four characters ("******1234"); only the stars for four or fewer.
    static std::string maskCardId(const std::string& cardId);
    // The first character kept, the rest as '*'.
    static std::string maskName(const std::string& name);

protected:
    RealNameRegisterLayer() = default;

private:
    eng::RefPtr<eng::EditBox> addEditBox(const eng::Vec2& position, int placeholderText);
    void addMenu();
    void showRegistered();

    eng::Node* dialog = nullptr;
    eng::EditBox* nameBox = nullptr;
    eng::EditBox* cardBox = nullptr;
};
