#pragma once
// "Consulta Livro do LMC": the volumes of one book type registered for the company, the chosen
// one answered in gString (book type, fuel and first day, each followed by "|@|").

#include "shell/kvt_tela_pesquisa.h"

class QTableWidget;

namespace kvt::fuel {

class ConsultaLivroLMC : public kvt::shell::TelaPesquisa {
    Q_OBJECT
public:
    // The caller leaves the book type in gString.
    explicit ConsultaLivroLMC(QWidget* parent = nullptr);

    QTableWidget* MSFlexGrid1;

protected:
    void LeParametros() override;
    kvt::db::Params ParametrosPesquisa() const override;

private:
    QString tipoLivro_;
};

}  // namespace kvt::fuel
