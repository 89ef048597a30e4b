#pragma once
// "Emissão do Movimento da Digitação": what was typed at the forecourt cash desk over a range of
// days, printed period by period as separate print jobs drawn line by line on the text printer:
// per period the pump movement sheet with the shift cash history, the cheques and fuelling notes
// of the fuel and oil cashes, the card sales of eight (cash, card) pairs and the product sales
// with the oil cash summary; then the pump sheet of periods 1 to 4. On the PDF printer the file
// is asked for once and each job is written as a numbered file beside it.

#include "shell/kvt_relatorio_datas.h"

namespace kvt::reports {

class emissao_movimento_digitacao : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_movimento_digitacao(QWidget* parent = nullptr);
    ~emissao_movimento_digitacao() override;

    bool ValidaCampos() override;
    // The files the last bundle wrote on the PDF printer, in order.
    const QStringList& ArquivosGerados() const { return arquivos_; }

public Q_SLOTS:
    void Form_Activate();
    void Form_KeyDown(int& keyCode, int shift) override;
    void cmd_data_Click();
    void cmd_data_i_Click();
    void cmd_data_f_Click();

protected:
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    bool GeraRelatorio(bool imprimir) override;

private:
    QStringList arquivos_;
};

}  // namespace kvt::reports
