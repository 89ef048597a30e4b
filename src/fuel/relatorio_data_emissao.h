#pragma once
// What the fuel text reports of one emission date share: the screen opened in its date, the date
// checked ("Informe a data de emissão."), Enter and the calendar moving on to Visualizar, the text printer asked for, the
// wait box while the report is written and the focus on Sair afterwards. Each screen writes its
// own opening audit row at every activation.

#include "shell/kvt_relatorio_datas.h"

namespace kvt::fuel {

class RelatorioDataEmissao : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    bool ValidaCampos() override;

public Q_SLOTS:
    void cmd_data_Click();

protected:
    RelatorioDataEmissao(const QString& nomeTela, const QString& titulo, QWidget* parent);

    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QString TextoAguarde(bool) const override { return QStringLiteral("Gerando Relatório!"); }
    QWidget* FocoDepois(bool, bool) override;
};

}  // namespace kvt::fuel
