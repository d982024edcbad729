#pragma once

// The hook by which list tables and similar views take their view model: the
// screen hands each freshly built view model to loadViewModel(), which keeps
// it and reloads. The view-model type is the adopter's own.
template<typename ViewModel>
class NVViewProtocol
{
public:
    virtual ~NVViewProtocol() = default;
    virtual void loadViewModel(const ViewModel &viewModel) = 0;
    virtual void showIfTempViewModel() {}
    virtual void whenLoadView() {}
    virtual void initShowView() {}
};
