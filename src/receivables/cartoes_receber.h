#pragma once
// What the card screens share: the brand list and Enter moving on.

#include "platform/db/conexao.h"
#include "shell/event_wiring.h"
#include "shell/kvt_relatorio_datas.h"

#include <QComboBox>
#include <initializer_list>
#include <utility>

namespace kvt::receivables {

// The brands by name, each with its code, after what the list already holds.
inline void CarregaCartoes(QComboBox* lista)
{
    const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Cartao_Credito ORDER BY Nome"));
    for (int r = 0; r < rs.count(); ++r) lista->addItem(rs.at(r, 1).toString(), rs.at(r, 0).toInt());
}

// Enter on the first control of each pair moves the focus to the second (the key taken).
inline void EnterPassaPara(kvt::shell::EventWiring& eventos, std::initializer_list<std::pair<QWidget*, QWidget*>> ordem)
{
    for (const auto& [de, para] : ordem) {
        QWidget* proximo = para;
        eventos.keyPress(de, [proximo](int& k) {
            if (kvt::shell::TeclaEnter(k)) proximo->setFocus();
        });
    }
}

}  // namespace kvt::receivables
