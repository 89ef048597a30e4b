#pragma once
// "Emissão dos Clientes (Cheque)": the active customers of the cheque-credit program, read from its
// own database through the connection its settings file names, in the order of their names.

#include "shell/kvt_relatorio_datas.h"

#include <memory>

namespace kvt::db {
class cConexao;
}

namespace kvt::cheques {

class emissao_cliente_cheque : public kvt::shell::RelatorioComDatas {
    Q_OBJECT
public:
    explicit emissao_cliente_cheque(QWidget* parent = nullptr);
    ~emissao_cliente_cheque() override;

    void Form_Activate();

protected:
    bool ValidaCampos() override;
    kvt::shell::ImpressoraRelatorio Impressora(bool) override { return kvt::shell::ImpressoraRelatorio::Texto; }
    QWidget* FocoDepois(bool, bool) override { return cmd_sair; }
    bool GeraRelatorio(bool imprimir) override;

private:
    void Conecta();
    std::unique_ptr<kvt::db::cConexao> conexao_;
    QString falha_;
};

}  // namespace kvt::cheques
